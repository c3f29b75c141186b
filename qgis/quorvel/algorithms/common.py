"""What the three algorithms share: the module, choices given by number or
name, field types and values."""

import math
import os

from qgis.core import (QgsField, QgsFields, QgsProcessingAlgorithm, QgsProcessingException,
                       QgsProcessingParameterEnum)
from qgis.PyQt.QtCore import QCoreApplication, QVariant
from qgis.PyQt.QtGui import QIcon

from .. import ostrel_module

# Features converted per call of the module.
BATCH = 4096

ICON = os.path.join(os.path.dirname(os.path.dirname(__file__)), "icon.svg")


class QuorvelAlgorithm(QgsProcessingAlgorithm):
    """Names, group and icon of every Quorvel algorithm."""

    def tr(self, text):
        return QCoreApplication.translate("Quorvel", text)

    def createInstance(self):  # noqa: N802 (QGIS's name)
        return type(self)()

    def icon(self):
        return QIcon(ICON)

    def svgIconPath(self):  # noqa: N802 (QGIS's name)
        return ICON

    def module(self):
        try:
            return ostrel_module.load()
        except ImportError as e:
            raise QgsProcessingException(str(e)) from e

    # --- Choices (enum parameters) -------------------------------------------
    # Every choice is taken as its option's name ("dls") or its number in the
    # list (0, or "0" as qgis_process passes it), names in any case; the
    # algorithms read the option's name.

    def refused_choice(self, name, value):
        """Why a value that is not an option of the choice name is refused,
        when more can be said than that it is none of them; else None."""
        return None

    def choice_name(self, definition, value):
        """The option a choice's value stands for, or (None, why not)."""
        options = definition.options()
        number = isinstance(value, int) and not isinstance(value, bool)
        if number or (isinstance(value, str) and value.strip().isdigit()):
            number = int(value)
            if 0 <= number < len(options):
                return options[number], None
        elif isinstance(value, str):
            for option in options:
                if option.lower() == value.strip().lower():
                    return option, None
        why = self.refused_choice(definition.name(), value)
        if why:
            return None, f"{definition.name()}: {why}"
        listed = ", ".join(f"{i}: {o}" for i, o in enumerate(options))
        return None, self.tr(
            f"{definition.name()}: {value!r} is none of the options ({listed}); give an "
            "option's name or its number")

    def named_choices(self, parameters):
        """The parameters with every choice given as its option's name, and
        the first reason a choice is refused (None when all are taken)."""
        named = dict(parameters)
        for definition in self.parameterDefinitions():
            if definition.type() != QgsProcessingParameterEnum.typeName():
                continue
            value = named.get(definition.name())
            if value is None or value == "" or not isinstance(value, (str, int)):
                continue  # not given, or an expression Processing evaluates
            option, why = self.choice_name(definition, value)
            if option is None:
                return named, why
            named[definition.name()] = option
        return named, None

    def checkParameterValues(self, parameters, context):  # noqa: N802 (QGIS's name)
        named, why = self.named_choices(parameters)
        if why:
            return False, why
        return super().checkParameterValues(named, context)

    def choice(self, parameters, name, context):
        """The option's name a choice was given (its default when none; "" for
        an optional choice left empty)."""
        named, why = self.named_choices(parameters)
        if why:
            raise QgsProcessingException(why)
        return self.parameterAsEnumString(named, name, context)

    def in_batches(self, source, feedback, convert_batch, done_words, empty_words):
        """Hands the source's features to convert_batch in batches of BATCH
        (it writes them and answers how many failed), with progress and
        Cancel, then says how many were done: "N <done_words>", or the
        failures beside them, or <empty_words> for a source without any."""
        total = source.featureCount()
        done = failed = 0
        batch = []

        def flush():
            nonlocal done, failed
            failed += convert_batch(batch)
            done += len(batch)
            batch.clear()
            if total > 0:
                feedback.setProgress(100.0 * done / total)

        for feature in source.getFeatures():
            if feedback.isCanceled():
                break
            batch.append(feature)
            if len(batch) == BATCH:
                flush()
        if batch and not feedback.isCanceled():
            flush()
        if done == 0:
            feedback.pushInfo(self.tr(empty_words))
        elif failed:
            feedback.pushWarning(self.tr(
                f"{done - failed} {done_words}, {failed} failed (see their 'error' field)"))
        else:
            feedback.pushInfo(self.tr(f"{done} {done_words}"))


def text_of(value):
    """An attribute as the text the module reads; None for NULL."""
    if value is None:
        return None
    if isinstance(value, QVariant):
        if value.isNull():
            return None
        value = value.value()
    if isinstance(value, float):
        if math.isnan(value):
            return None
        return repr(value)
    if hasattr(value, "toString") and not isinstance(value, str):
        return value.toString()
    return str(value)


def attribute_of(value):
    """A result value as an attribute: NaN and None are NULL."""
    if value is None:
        return None
    if isinstance(value, float) and math.isnan(value):
        return None
    if hasattr(value, "item"):  # NumPy scalars
        value = value.item()
        if isinstance(value, float) and math.isnan(value):
            return None
    return value


def result_fields(frame, taken, skip=("geometry",)):
    """QgsFields for a result frame's columns, and their names in the frame.

    Numbers are Double, everything else String. A name already taken by an
    input field gets a suffix, _2, _3, ..., so no input field is hidden.
    """
    fields = QgsFields()
    columns = []
    used = {n.lower() for n in taken}
    for column in frame.columns:
        if column in skip:
            continue
        name, n = column, 1
        while name.lower() in used:
            n += 1
            name = f"{column}_{n}"
        used.add(name.lower())
        kind = QVariant.Double if frame[column].dtype.kind == "f" else QVariant.String
        fields.append(QgsField(name, kind))
        columns.append(column)
    return fields, columns
