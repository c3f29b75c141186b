"""ostrel.routines against `ostrel call` and `ostrel list`: one table, two front ends."""

import ast
import inspect
import pathlib

import pytest

import ostrel


def test_every_listed_routine_is_there_with_its_inputs_and_outputs(tool):
    _, out, _ = tool("list")
    listed = [line.split(" ") for line in out.splitlines()]
    assert len(listed) == len(vars(ostrel.routines))
    for name, *signature in listed:
        arrow = signature.index("->")
        routine = getattr(ostrel.routines, name)
        assert list(inspect.signature(routine).parameters) == signature[:arrow], name
        assert routine.__doc__.startswith(f"{name}(")


CALLS = [
    ("GeographicToUtm", ["NEDNAD83", "", "51.04", "-114.07"]),
    ("UtmToGeographic", ["NEDNAD27", "11U", "5658358.473", "705401.416"]),
    ("GeographicToMilitary", ["NEDNAD83", "", "51.04", "-114.07", "3", "0"]),
    ("SurveyToGeographic", ["NEDNAD83", "1W5034051206CC0L", "", ""]),
    ("DegreesToDms", ["49.999999"]),
    ("MilitaryZonePrefix", ["11UNF1234567890"]),
    ("GeographicToUtm", ["NEDNAD83", "", "95", "-114.07"]),  # a failure status
]


@pytest.mark.parametrize("name,inputs", CALLS)
def test_a_call_returns_the_tools_outputs(tool, name, inputs):
    status, out, _ = tool("call", name, *inputs)
    assert status == 0
    expected = out.split("\n")[:-1]
    got = getattr(ostrel.routines, name)(*inputs)
    assert len(got) == len(expected)
    for field, value, text in zip(got._fields, got, expected):
        if field == "status":
            assert isinstance(value, int) and value == int(text)
        else:
            assert value == text, field


def test_outputs_are_named_and_inputs_may_be_keywords():
    r = ostrel.routines.GeographicToUtm("NEDNAD83", "", latitude="51.04", longitude="-114.07")
    assert r.zone == "11U " and r.status == 0 and r == ostrel.routines.GeographicToUtm(
        "NEDNAD83", "", "51.04", "-114.07")


def test_a_text_that_is_not_a_number_raises_the_tools_message(tool):
    _, _, err = tool("call", "DmsToDegrees", "abc")
    with pytest.raises(ValueError) as raised:
        ostrel.routines.DmsToDegrees("abc")
    assert str(raised.value) == err.strip()


@pytest.mark.parametrize("args", [(), ("1", "2"), (49.5,), (None,), (b"49",)])
def test_wrong_inputs_raise_type_error(args):
    with pytest.raises(TypeError):
        ostrel.routines.DegreesToDms(*args)


def test_the_type_stub_lists_every_routine_as_the_table():
    stub = ast.parse((pathlib.Path(ostrel.__file__).parent / "__init__.pyi").read_text())
    classes = {c.name: c for c in stub.body if isinstance(c, ast.ClassDef)}
    methods = {f.name: f for f in classes["_Routines"].body if isinstance(f, ast.FunctionDef)}
    table = ostrel._ostrel.routine_table()
    assert sorted(methods) == sorted(name for name, _, _ in table)
    for name, inputs, outputs in table:
        assert [a.arg for a in methods[name].args.args] == inputs, name
        assert [f.target.id for f in classes[f"_{name}Result"].body] == outputs, name
