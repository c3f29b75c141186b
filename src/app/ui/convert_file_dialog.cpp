/*
 * Converts a table of locations to a file in another survey system, running the conversion on a
 * worker thread while the dialog shows progress. The constructor builds three settings boxes and a
 * run area, wires the signals, then fills the controls that depend on others. Editing the input
 * path inspects the table into look_, and look_ drives the column boxes and their guessed choices.
 * The output path is named automatically until the user types one, tracked through autoOutput_.
 * Start gathers the controls into FileConversionChoices, checks them and runs FileConversion on a
 * QThread, and a 100 ms timer polls the job until RunFinished joins the thread and shows the
 * report.
 */
#include "app/ui/convert_file_dialog.h"

#include <algorithm>

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace quorvel::ui {

namespace {

// Pairs a combo caption with the value stored as that item's data, so Value and ChooseValue work
// on values while captions stay free to change.
struct Item {
  const char* text;
  const char* value;
};

// The systems a file is read from and converted to: the window's page
// captions, with the tool's names.
constexpr Item kSources[] = {
    {"Each row's own (auto)", "auto"}, {"Twp/Rge (dls)", "dls"}, {"BC/NTS (nts)", "nts"},
    {"Frontier", "frontier"},          {"Lat/Long", "latlon"},   {"UTM", "utm"},
    {"Military (mgrs)", "mgrs"}};
// When point_ is disabled, Choices sends "CC" instead of reading this list.
constexpr Item kPoints[] = {{"CC (centre)", "CC"}, {"NW", "NW"}, {"NC", "NC"}, {"NE", "NE"},
                            {"WC", "WC"},          {"EC", "EC"}, {"SW", "SW"}, {"SC", "SC"},
                            {"SE", "SE"},          {"Nearest corner", "nearest"}};
// ToChanged offers this list only when the destination value is "dls"; the NTS and Frontier lists
// follow the same rule for their own values.
constexpr Item kDlsAreas[] = {{"LSD", "lsd"}, {"Quarter", "quarter"}, {"Section", "section"},
                              {"Section with road allowance", "section-road"}};
constexpr Item kNtsAreas[] = {{"Quarter unit", "quarter"}, {"Unit", "unit"}};
constexpr Item kFrontierAreas[] = {{"Unit", "unit"}, {"Section", "section"}};

QString Text(const char* s) { return QString::fromUtf8(s); }
// Turns a Qt path into the local file-name encoding for the std::string APIs; OpenFolderClick
// turns report_.output back with QFile::decodeName.
std::string Path(const QString& path) { return QFile::encodeName(path).toStdString(); }

// Taking the array by reference lets N be deduced, so each table is passed whole.
template <std::size_t N>
void AddItems(QComboBox* box, const Item (&items)[N]) {
  for (const Item& i : items) box->addItem(Text(i.text), Text(i.value));
}

QComboBox* Box(const char* name, QWidget* parent) {
  auto* box = new QComboBox(parent);
  box->setObjectName(Text(name));
  box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  return box;
}

// With autoDefault off, Enter in a field does not press the nearest button; only Start, made the
// default in BuildRun, answers Enter.
QPushButton* Button(const char* name, const char* caption, QWidget* parent) {
  auto* button = new QPushButton(Text(caption), parent);
  button->setObjectName(Text(name));
  button->setAutoDefault(false);
  return button;
}

QString Value(const QComboBox* box) { return box->currentData().toString(); }

// A value the box does not hold (findData gives -1) leaves the current index as it was, which
// after a refill is the first item.
void ChooseValue(QComboBox* box, const QString& value) {
  const int index = box->findData(value);
  if (index >= 0) box->setCurrentIndex(index);
}

// The first local file of a drag, or empty.
QString DraggedFile(const QMimeData* data) {
  // A null mime object or a drag without URLs gives an empty string, and non-local URLs are
  // skipped until a local file is found.
  if (data == nullptr || !data->hasUrls()) return {};
  for (const QUrl& url : data->urls())
    if (url.isLocalFile()) return url.toLocalFile();
  return {};
}

}  // namespace

// The settings are stored under "CONVERT_FILE" in the file at settingsPath; `to` preselects the
// destination system, and surveyPath fills the surveyed-layer field.
TConvertFileDialog::TConvertFileDialog(const QString& settingsPath, const QString& surveyPath,
                                       const QString& to, QWidget* parent)
    : QDialog(parent), sizes_(settingsPath, QStringLiteral("CONVERT_FILE")) {
  setObjectName(QStringLiteral("convertFileDialog"));
  setWindowTitle(QStringLiteral("Ostrel:  Convert a file"));
  setFont(QFont(QStringLiteral("Arial")));  // the window's
  setAcceptDrops(true);
  auto* column = new QVBoxLayout(this);
  column->addWidget(BuildInput());
  column->addWidget(BuildConversion(to));
  column->addWidget(BuildOutput());
  // A stretch of 1 gives the run area, and so the summary, any extra height.
  column->addWidget(BuildRun(), 1);
  // survey_ exists only once BuildConversion has run.
  survey_->setText(surveyPath);
  // The timer must exist before Wire connects its timeout.
  timer_ = new QTimer(this);
  Wire();
  // These run by hand because the initial selections were made before Wire, so no change signal
  // reported them; they fill area_, set the shapes box and the output name, and write the datum
  // note.
  ToChanged();
  FormatChanged();
  DatumChanged();
  // A default size, set before sizes_.restore is given the dialog.
  resize(560, 520);
  sizes_.restore(this);
}

// StopRun joins the worker first, because its lambda writes report_ through this pointer.
TConvertFileDialog::~TConvertFileDialog() {
  StopRun();
  // The controls outlive this object's members: a field losing the focus
  // while the dialog is taken down must not reach a handler.
  for (QObject* control : findChildren<QObject*>()) control->disconnect(this);
}

QGroupBox* TConvertFileDialog::BuildInput() {
  auto* box = new QGroupBox(QStringLiteral("Input"), this);
  auto* grid = new QGridLayout(box);
  input_ = new QLineEdit(box);
  input_->setObjectName(QStringLiteral("convertFileInput"));
  input_->setPlaceholderText(QStringLiteral("A CSV or TSV file of locations (or drop one here)"));
  grid->addWidget(new QLabel(QStringLiteral("File"), box), 0, 0);
  grid->addWidget(input_, 0, 1);
  auto* browse = Button("convertFileBrowseInput", "Browse...", box);
  connect(browse, &QPushButton::clicked, this, &TConvertFileDialog::BrowseInput);
  grid->addWidget(browse, 0, 2);
  header_ = new QCheckBox(QStringLiteral("The first line names the columns"), box);
  header_->setObjectName(QStringLiteral("convertFileHeader"));
  header_->setChecked(true);
  grid->addWidget(header_, 1, 1, 1, 2);
  auto* row = new QHBoxLayout;
  // Box 0 names the location column; boxes 1 to 3 are optional and get a "(none)" item in
  // FillColumns.
  for (int i = 0; i < 4; ++i) {
    columns_[i] = Box(i == 0 ? "convertFileColumn" : i == 1 ? "convertFileColumn2"
                             : i == 2 ? "convertFileColumn3" : "convertFileColumn4", box);
    row->addWidget(columns_[i]);
  }
  columns_[0]->setToolTip(QStringLiteral("The column the locations are read from"));
  for (int i = 1; i < 4; ++i)
    columns_[i]->setToolTip(QStringLiteral(
        "A further column read with the first: a longitude after a latitude, easting and "
        "northing after a zone, a reference point and offsets after a cell"));
  row->addStretch(1);
  grid->addWidget(new QLabel(QStringLiteral("Columns"), box), 2, 0);
  grid->addLayout(row, 2, 1, 1, 2);
  grid->setColumnStretch(1, 1);
  // choices_ gathers the three settings boxes so SetRunning can disable them together during a
  // run.
  choices_ << box;
  return box;
}

QGroupBox* TConvertFileDialog::BuildConversion(const QString& to) {
  auto* box = new QGroupBox(QStringLiteral("Conversion"), this);
  auto* grid = new QGridLayout(box);
  from_ = Box("convertFileFrom", box);
  AddItems(from_, kSources);
  to_ = Box("convertFileTo", box);
  // "auto" is left out of the destinations, since it only makes sense for reading.
  for (const Item& i : kSources)
    if (std::string_view(i.value) != "auto") to_->addItem(Text(i.text), Text(i.value));
  ChooseValue(to_, to);
  area_ = Box("convertFileArea", box);
  point_ = Box("convertFilePoint", box);
  AddItems(point_, kPoints);
  fromDatum_ = Box("convertFileFromDatum", box);
  toDatum_ = Box("convertFileToDatum", box);
  // Caption and value are the same datum name; DatumChanged and Choices read currentText.
  for (QComboBox* datum : {fromDatum_, toDatum_})
    for (const char* name : {"NAD83", "NAD27"}) datum->addItem(Text(name), Text(name));
  shiftNote_ = new QLabel(box);
  shiftNote_->setObjectName(QStringLiteral("convertFileShiftNote"));
  survey_ = new QLineEdit(box);
  survey_->setObjectName(QStringLiteral("convertFileSurvey"));
  survey_->setPlaceholderText(QStringLiteral("None: the grid answers"));
  auto* browse = Button("convertFileBrowseSurvey", "Browse...", box);
  connect(browse, &QPushButton::clicked, this, &TConvertFileDialog::BrowseSurvey);
  const auto label = [box](const char* text) { return new QLabel(Text(text), box); };
  grid->addWidget(label("From"), 0, 0);
  grid->addWidget(from_, 0, 1);
  grid->addWidget(label("To"), 0, 2);
  grid->addWidget(to_, 0, 3);
  grid->addWidget(label("Area"), 1, 0);
  grid->addWidget(area_, 1, 1);
  grid->addWidget(label("Reference point"), 1, 2);
  grid->addWidget(point_, 1, 3);
  grid->addWidget(label("Datum"), 2, 0);
  grid->addWidget(fromDatum_, 2, 1);
  grid->addWidget(label("to datum"), 2, 2);
  grid->addWidget(toDatum_, 2, 3);
  grid->addWidget(shiftNote_, 3, 1, 1, 4);
  grid->addWidget(label("Surveyed layer"), 4, 0);
  auto* layer = new QHBoxLayout;
  layer->addWidget(survey_, 1);
  layer->addWidget(browse);
  grid->addLayout(layer, 4, 1, 1, 4);
  grid->setColumnStretch(4, 1);
  choices_ << box;
  return box;
}

QGroupBox* TConvertFileDialog::BuildOutput() {
  auto* box = new QGroupBox(QStringLiteral("Output"), this);
  auto* grid = new QGridLayout(box);
  output_ = new QLineEdit(box);
  output_->setObjectName(QStringLiteral("convertFileOutput"));
  auto* browse = Button("convertFileBrowseOutput", "Browse...", box);
  connect(browse, &QPushButton::clicked, this, &TConvertFileDialog::BrowseOutput);
  format_ = Box("convertFileFormat", box);
  // The format is stored as its int value; FormatChanged, NameOutput and Choices cast it back to
  // OutputFormat.
  for (OutputFormat f : kOutputFormats)
    format_->addItem(Text(OutputFormatName(f)), static_cast<int>(f));
  geometry_ = Box("convertFileGeometry", box);
  // The bool data becomes FileConversionChoices::outlines.
  geometry_->addItem(QStringLiteral("Points"), false);
  geometry_->addItem(QStringLiteral("Cell outlines"), true);
  geometry_->setToolTip(QStringLiteral(
      "The converted point, or the outline of the survey cell (the source cell when reading "
      "Twp/Rge, BC/NTS or Frontier, else the destination cell)"));
  grid->addWidget(new QLabel(QStringLiteral("File"), box), 0, 0);
  grid->addWidget(output_, 0, 1, 1, 3);
  grid->addWidget(browse, 0, 4);
  grid->addWidget(new QLabel(QStringLiteral("Format"), box), 1, 0);
  grid->addWidget(format_, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("Shapes"), box), 1, 2);
  grid->addWidget(geometry_, 1, 3);
  grid->setColumnStretch(3, 1);
  choices_ << box;
  return box;
}

QWidget* TConvertFileDialog::BuildRun() {
  auto* run = new QWidget(this);
  auto* column = new QVBoxLayout(run);
  column->setContentsMargins(0, 0, 0, 0);
  progress_ = new QProgressBar(run);
  progress_->setObjectName(QStringLiteral("convertFileProgress"));
  // A range of 1000 gives tenths of a percent; the empty format hides the text until a run starts.
  progress_->setRange(0, 1000);
  progress_->setValue(0);
  progress_->setFormat(QString());
  summary_ = new QPlainTextEdit(run);
  summary_->setObjectName(QStringLiteral("convertFileSummary"));
  summary_->setReadOnly(true);
  summary_->setFrameShape(QFrame::NoFrame);
  summary_->viewport()->setAutoFillBackground(false);
  // Room for the counts, the first failures and where the file went.
  summary_->setMinimumHeight(summary_->fontMetrics().lineSpacing() * 8 +
                             2 * static_cast<int>(summary_->document()->documentMargin()));
  auto* buttons = new QHBoxLayout;
  start_ = Button("convertFileStart", "&Start", run);
  start_->setDefault(true);
  cancel_ = Button("convertFileCancel", "Cancel", run);
  // Cancel and the folder button are switched on only by SetRunning and RunFinished.
  cancel_->setEnabled(false);
  openFolder_ = Button("convertFileOpenFolder", "Open the output's folder", run);
  openFolder_->setEnabled(false);
  auto* close = Button("convertFileClose", "Close", run);
  // Close goes through reject, which asks a running job to stop.
  connect(close, &QPushButton::clicked, this, &TConvertFileDialog::reject);
  buttons->addWidget(start_);
  buttons->addWidget(cancel_);
  buttons->addWidget(openFolder_);
  buttons->addStretch(1);
  buttons->addWidget(close);
  column->addWidget(progress_);
  column->addWidget(summary_, 1);
  column->addLayout(buttons);
  return run;
}

// Called once all controls exist and hold their initial selections.
void TConvertFileDialog::Wire() {
  // editingFinished fires on Enter and on loss of focus, which can happen while the dialog is
  // taken down; the destructor cuts these connections.
  connect(input_, &QLineEdit::editingFinished, this, &TConvertFileDialog::InputEdited);
  connect(header_, &QCheckBox::toggled, this, &TConvertFileDialog::HeaderToggled);
  connect(from_, &QComboBox::currentIndexChanged, this, &TConvertFileDialog::FromChanged);
  connect(to_, &QComboBox::currentIndexChanged, this, &TConvertFileDialog::ToChanged);
  connect(format_, &QComboBox::currentIndexChanged, this, &TConvertFileDialog::FormatChanged);
  connect(fromDatum_, &QComboBox::currentIndexChanged, this, &TConvertFileDialog::DatumChanged);
  connect(toDatum_, &QComboBox::currentIndexChanged, this, &TConvertFileDialog::DatumChanged);
  connect(start_, &QPushButton::clicked, this, &TConvertFileDialog::StartClick);
  connect(cancel_, &QPushButton::clicked, this, &TConvertFileDialog::CancelClick);
  connect(openFolder_, &QPushButton::clicked, this, &TConvertFileDialog::OpenFolderClick);
  connect(timer_, &QTimer::timeout, this, &TConvertFileDialog::ShowProgress);
}

// setText does not emit editingFinished, so the table is inspected here directly.
void TConvertFileDialog::setInput(const QString& path) {
  input_->setText(QDir::toNativeSeparators(path));
  InputEdited();
}

// An empty path resets look_ to a default TableLook, so the column boxes empty. An error is shown
// in red, a stream gets a note because it cannot be read ahead, and otherwise the summary is
// cleared.
void TConvertFileDialog::InputEdited() {
  const QString path = input_->text().trimmed();
  look_ = path.isEmpty() ? TableLook{} : LookAtTable(Path(path));
  if (!look_.error.empty()) {
    ShowSummary({look_.error}, true);
  } else if (look_.stream) {
    ShowSummary({"A pipe is read once, by the run: its columns are not listed, and the "
                 "first column is read."},
                false);
  } else {
    summary_->clear();
  }
  // The blocker keeps HeaderToggled from refilling the columns a second time; for a stream the
  // user's own header choice stays, and an error unchecks it.
  if (!look_.stream) {
    const QSignalBlocker quiet(header_);
    header_->setChecked(look_.error.empty() && look_.header);
  }
  FillColumns();
  NameOutput();
}

// The header choice changes how the fields are captioned, as column names or as a first row's
// values, so the boxes are rebuilt.
void TConvertFileDialog::HeaderToggled() {
  look_.header = header_->isChecked();
  FillColumns();
}

// Each box is cleared and refilled with its signals blocked. Item data is the 1-based column
// number, with 0 for "(none)" in boxes 1 to 3.
void TConvertFileDialog::FillColumns() {
  for (int i = 0; i < 4; ++i) {
    const QSignalBlocker quiet(columns_[i]);
    columns_[i]->clear();
    if (i > 0) columns_[i]->addItem(QStringLiteral("(none)"), 0);
    for (std::size_t c = 0; c < look_.fields.size(); ++c) {
      QString name = QString::fromStdString(look_.fields[c]).trimmed();
      if (!look_.header) {
        // A row's value shows what the column holds.
        if (name.size() > 24) name = name.left(23) + QChar(0x2026);
        name = QStringLiteral("%1: %2").arg(c + 1).arg(name);
      }
      columns_[i]->addItem(name, static_cast<int>(c + 1));
    }
  }
  GuessColumnChoice();
}

// Needs the fields of the inspected table; the guess depends on the source system, so FromChanged
// calls it too.
void TConvertFileDialog::GuessColumnChoice() {
  if (look_.fields.empty()) return;
  const std::vector<std::size_t> guess = GuessColumns(look_, Value(from_).toStdString());
  for (int i = 0; i < 4; ++i) {
    // Boxes beyond the guess get 0. Box 0 has no 0 item, so findData gives -1 and max selects its
    // first column instead.
    const int column = i < static_cast<int>(guess.size()) ? static_cast<int>(guess[i]) : 0;
    const int index = columns_[i]->findData(column);
    columns_[i]->setCurrentIndex(std::max(0, index));
  }
}

void TConvertFileDialog::FromChanged() { GuessColumnChoice(); }

// The current area is remembered before the list is replaced. A destination outside dls, nts and
// frontier gets one placeholder item, so count 1 disables area and point.
void TConvertFileDialog::ToChanged() {
  const QString to = Value(to_);
  const QString area = Value(area_);
  area_->clear();
  if (to == QStringLiteral("dls")) AddItems(area_, kDlsAreas);
  else if (to == QStringLiteral("nts")) AddItems(area_, kNtsAreas);
  else if (to == QStringLiteral("frontier")) AddItems(area_, kFrontierAreas);
  else area_->addItem(QStringLiteral("(cells only)"), QString());
  // Moving from dls "quarter" to nts keeps "quarter", which kNtsAreas also has; dls "lsd" falls
  // back to the first NTS item.
  ChooseValue(area_, area);
  const bool cell = area_->count() > 1;
  area_->setEnabled(cell);
  point_->setEnabled(cell);
  // The automatic output name depends on the destination.
  NameOutput();
}

// The Table format has no shapes, so the shapes box is disabled for it.
void TConvertFileDialog::FormatChanged() {
  const auto format = static_cast<OutputFormat>(format_->currentData().toInt());
  geometry_->setEnabled(format != OutputFormat::Table);
  const QString output = output_->text().trimmed();
  // A path the user typed, one that differs from the last automatic name, is kept but passed
  // through OutputForFormat for the new format; otherwise the name is made again.
  if (!output.isEmpty() && output != autoOutput_) {
    output_->setText(QString::fromStdString(
        OutputForFormat(Path(output), Path(input_->text().trimmed()), format)));
    return;
  }
  NameOutput();
}

// Compares the two datum texts; only the note changes here, and Choices passes both datums on.
void TConvertFileDialog::DatumChanged() {
  const bool shift = fromDatum_->currentText() != toDatum_->currentText();
  shiftNote_->setText(shift ? QStringLiteral("Shifted between the datums through Canada's national "
                                             "NAD27/NAD83 grid")
                            : QStringLiteral("No datum shift"));
}

void TConvertFileDialog::NameOutput() {
  const QString input = input_->text().trimmed();
  const QString output = output_->text().trimmed();
  // An empty input gives no name, and a typed output is never overwritten; autoOutput_ remembers
  // the last name written so it can still be replaced.
  if (input.isEmpty() || (!output.isEmpty() && output != autoOutput_)) return;
  const auto format = static_cast<OutputFormat>(format_->currentData().toInt());
  autoOutput_ = QString::fromStdString(
      DefaultOutput(Path(input), Value(to_).toStdString(), format));
  output_->setText(autoOutput_);
}

// The file dialog opens in the folder of the current input.
void TConvertFileDialog::BrowseInput() {
  const QString path = QFileDialog::getOpenFileName(
      this, QStringLiteral("File to convert"), QFileInfo(input_->text()).absolutePath(),
      QStringLiteral("Tables (*.csv *.tsv *.txt *.gz);;All files (*)"));
  if (!path.isEmpty()) setInput(path);
}

void TConvertFileDialog::BrowseSurvey() {
  const QString path = QFileDialog::getOpenFileName(
      this, QStringLiteral("Surveyed layer"), QFileInfo(survey_->text()).absolutePath(),
      QStringLiteral("Surveyed layers (*.gpkg);;All files (*)"));
  if (!path.isEmpty()) survey_->setText(QDir::toNativeSeparators(path));
}

void TConvertFileDialog::BrowseOutput() {
  const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Output file"),
                                                    output_->text());
  if (!path.isEmpty()) output_->setText(QDir::toNativeSeparators(path));
}

FileConversionChoices TConvertFileDialog::Choices() const {
  FileConversionChoices c;
  c.input = Path(input_->text().trimmed());
  c.header = header_->isChecked();
  // Columns are collected in box order, skipping 0: boxes set to 3, (none), 5, (none) give {3, 5}.
  for (QComboBox* box : columns_) {
    const int column = box->currentData().toInt();
    if (column > 0) c.columns.push_back(static_cast<std::size_t>(column));
  }
  c.from = Value(from_).toStdString();
  c.to = Value(to_).toStdString();
  // A disabled area sends an empty string; a disabled point sends "CC".
  c.area = area_->isEnabled() ? Value(area_).toStdString() : std::string();
  c.point = point_->isEnabled() ? Value(point_).toStdString() : std::string("CC");
  c.fromDatum = fromDatum_->currentText().toStdString();
  c.toDatum = toDatum_->currentText().toStdString();
  c.survey = Path(survey_->text().trimmed());
  c.output = Path(output_->text().trimmed());
  c.format = static_cast<OutputFormat>(format_->currentData().toInt());
  c.outlines = geometry_->currentData().toBool();
  return c;
}

// The guard stops a second start while a thread is alive.
void TConvertFileDialog::StartClick() {
  if (running()) return;
  if (input_->isModified()) InputEdited();
  const FileConversionChoices choices = Choices();
  std::string error;
  // A failed check shows its message in red and starts no thread.
  if (!FileConversion::Check(choices, error)) {
    ShowSummary({error}, true);
    return;
  }
  // job_ owns the conversion; the worker gets a raw pointer and its own copy of the choices, and
  // writes report_ when Run returns.
  job_ = std::make_unique<FileConversion>();
  FileConversion* job = job_.get();
  thread_ = QThread::create([this, job, choices] { report_ = job->Run(choices); });
  // finished is emitted from the worker thread, so RunFinished runs later on the dialog's thread
  // through a queued connection.
  connect(thread_, &QThread::finished, this, &TConvertFileDialog::RunFinished);
  SetRunning(true);
  // The clock starts before the first ShowProgress so the elapsed time counts from the start; the
  // timer then polls every 100 ms.
  clock_.start();
  ShowProgress();
  thread_->start();
  timer_->start(100);
}

// Only asks the job to stop; the thread runs until Run returns and RunFinished cleans up.
// Disabling the button keeps it to one request.
void TConvertFileDialog::CancelClick() {
  if (!job_) return;
  job_->Cancel();
  cancel_->setEnabled(false);
  progress_->setFormat(QStringLiteral("Cancelling..."));
}

// Reads the job's counters while the worker runs, and a cancel request replaces the text with
// "Cancelling...".
void TConvertFileDialog::ShowProgress() {
  if (!job_) return;
  const double seconds = static_cast<double>(clock_.elapsed()) / 1000.0;
  QString text = QString::fromStdString(ProgressText(job_->lines(), seconds));
  if (job_->cancelled()) text = QStringLiteral("Cancelling...");
  const std::uint64_t total = job_->totalBytes();
  // With 250 of 1000 bytes read, share is 0.25, the bar shows 250 and the text starts with "25%".
  // Without a total, the bar stays at 0 and shows only the text.
  if (total > 0) {
    // min caps the share at 1 when more bytes were read than the total.
    const double share = std::min(1.0, double(job_->bytesRead()) / double(total));
    progress_->setRange(0, 1000);
    progress_->setValue(static_cast<int>(share * 1000));
    progress_->setFormat(QStringLiteral("%p%   ") + text);
  } else {
    progress_->setRange(0, 1000);
    progress_->setValue(0);
    progress_->setFormat(text);
  }
}

void TConvertFileDialog::RunFinished() {
  timer_->stop();
  // Joining before report_ is read ensures the worker has finished writing it.
  thread_->wait();
  // deleteLater, since this slot is running off the thread's own finished signal.
  thread_->deleteLater();
  thread_ = nullptr;
  const bool done = report_.end == FileConversionReport::End::kDone;
  // A run that did not finish keeps the bar where it stopped and clears its text.
  progress_->setValue(done ? 1000 : progress_->value());
  progress_->setFormat(done ? QString::fromStdString(ProgressText(report_.rows, report_.seconds))
                            : QString());
  // A stopped run is shown in red; job_ is released only after the report has been shown.
  ShowSummary(ReportLines(report_), report_.end == FileConversionReport::End::kStopped);
  SetRunning(false);
  openFolder_->setEnabled(done);
  job_.reset();
  Q_EMIT runEnded();
}

// Start and the settings boxes are off while running; the folder button and summary are reset only
// when a run begins.
void TConvertFileDialog::SetRunning(bool on) {
  for (QWidget* w : choices_) w->setEnabled(!on);
  start_->setEnabled(!on);
  cancel_->setEnabled(on);
  if (on) {
    openFolder_->setEnabled(false);
    summary_->clear();
  }
}

// Joins the lines into the summary; a fault turns the text red, otherwise the style sheet is
// cleared.
void TConvertFileDialog::ShowSummary(const std::vector<std::string>& lines, bool fault) {
  QStringList text;
  for (const std::string& line : lines) text << QString::fromStdString(line);
  summary_->setPlainText(text.join(QLatin1Char('\n')));
  summary_->setStyleSheet(fault ? QStringLiteral("color: #b00000;") : QString());
}

// Opens the folder holding the written file through the desktop's handler for local URLs.
void TConvertFileDialog::OpenFolderClick() {
  if (report_.output.empty()) return;
  const QFileInfo output(QFile::decodeName(report_.output.c_str()));
  QDesktopServices::openUrl(QUrl::fromLocalFile(output.absolutePath()));
}

// Blocks until Run returns after the cancel request, so the destructor can free job_ and report_
// afterwards.
void TConvertFileDialog::StopRun() {
  if (!thread_) return;
  job_->Cancel();
  thread_->wait();
  // Deleted at once instead of with deleteLater, since the dialog is going away.
  delete thread_;
  thread_ = nullptr;
}

// sizes_ records the new size in the settings.
void TConvertFileDialog::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  sizes_.resized(this);
}

// Closing the dialog during a run cancels it: nothing is written.
void TConvertFileDialog::closeEvent(QCloseEvent* e) {
  if (running()) CancelClick();
  QDialog::closeEvent(e);
}

// Escape and the Close button come here; a running job is asked to stop before the dialog hides.
void TConvertFileDialog::reject() {
  if (running()) CancelClick();
  QDialog::reject();
}

// A drag is accepted only outside a run and only when it carries a local file.
void TConvertFileDialog::dragEnterEvent(QDragEnterEvent* e) {
  if (!running() && !DraggedFile(e->mimeData()).isEmpty()) e->acceptProposedAction();
}

// The same checks run again on drop, since a run may have started after the drag entered.
void TConvertFileDialog::dropEvent(QDropEvent* e) {
  const QString file = DraggedFile(e->mimeData());
  if (running() || file.isEmpty()) return;
  setInput(file);
  e->acceptProposedAction();
}

}  // namespace quorvel::ui
