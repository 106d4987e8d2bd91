#include "app/SettingsPage.h"

#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

#include "app/CommandGuard.h"
#include "app/OptionControls.h"
#include "app/SideButtonEdit.h"
#include "app/StyledCheckBox.h"
#include "app/WidgetFactory.h"
#include "documents/StatusLine.h"
#include "settings/SettingsFile.h"

namespace tessaline {
namespace {

// Where the page's foot (the encodings and the buttons) begins, and how tall the groups above it
// stand, at the page's design size.
constexpr int kFootTop = 283;
constexpr int kGroupsHeight = 378;

// The text a key press types; keys that type nothing, Backspace among them, give an empty text.
std::string TypedText(const QString& keyText) {
    for (const QChar c : keyText)
        if (c.category() == QChar::Other_Control) return {};
    return keyText.toStdString();
}

} // namespace

SettingsPage::SettingsPage(OptionControls& options, Shell& shell, std::string settingsPath, const QRect& geometry,
                           QWidget* window)
    : QWidget(window),
      options_(options),
      shell_(shell),
      settingsPath_(std::move(settingsPath)) {
    SetColours(this, look::kPreview);
    hide();
    setGeometry(geometry);

    // The groups stand in an area above the page's foot, which scrolls where the page is too
    // short for all of them (the window at its least size shows the first two whole).
    groupsArea_ = new QScrollArea(this);
    groupsArea_->setFrameShape(QFrame::NoFrame);
    groupsArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    groupsArea_->setWidgetResizable(true);
    groupsArea_->setGeometry(0, 0, width(), kFootTop);
    anchors_.Anchor(groupsArea_, kTopLeft | kRight | kBottom);
    groups_ = new QWidget;
    SetColours(groups_, look::kPreview);
    groups_->setMinimumHeight(kGroupsHeight);
    groups_->resize(width(), kGroupsHeight);
    groupsArea_->setWidget(groups_);
    groups_->installEventFilter(this);

    ruleGroup_ = MakeGroup(groups_, {11, 12, 390, 133});
    anchors_.Anchor(ruleGroup_, kTopLeft | kRight);
    MakeCaptionTab(groups_, QStringLiteral("변환 규칙 설정"), {3, 4});
    options_.Create(OptionGroup::Rules, ruleGroup_);

    programGroup_ = MakeGroup(groups_, {11, 160, 390, 125});
    anchors_.Anchor(programGroup_, kTopLeft | kRight);
    MakeCaptionTab(groups_, QStringLiteral("프로그램 설정"), {3, 151});
    options_.Create(OptionGroup::Program, programGroup_);

    bookGroup_ = MakeGroup(groups_, {11, 300, 390, 70});
    anchors_.Anchor(bookGroup_, kTopLeft | kRight);
    MakeCaptionTab(groups_, QStringLiteral("전자책"), {3, 291});
    options_.Create(OptionGroup::Book, bookGroup_);

    // The result format stands on the program group's edge, with it; the encodings stand in the
    // page's foot, at the left of the buttons.
    options_.Create(OptionGroup::Page, groups_);
    for (ChoiceKey key : {ChoiceKey("CmbSourceEncoding"), ChoiceKey("CmbResultEncoding")}) {
        QWidget* choice = options_.Choice(key);
        const QRect at = choice->geometry();
        choice->setParent(this);
        choice->setGeometry(at);
        choice->show();
        anchors_.Anchor(choice, kLeft | kBottom);
    }

    const ButtonLook look{look::kGold, look::kGold, look::kPreview};
    // Two pixels from the page's right and bottom edges.
    resetButton_ = MakeButton(this, QStringLiteral("설정값 초기화"), {193, 285, 100, 25}, look);
    anchors_.Anchor(resetButton_, kRight | kBottom);
    saveButton_ = MakeButton(this, QStringLiteral("기본값으로 저장"), {299, 285, 100, 25}, look);
    anchors_.Anchor(saveButton_, kRight | kBottom);
    Wire();
}

template <typename Reaction>
void SettingsPage::React(Reaction&& reaction) {
    RunHandler(shell_, std::forward<Reaction>(reaction));
}

void SettingsPage::Wire() {
    auto on = [this](auto* sender, auto signal, auto reaction) {
        connect(sender, signal, this, [this, reaction] { React(reaction); });
    };
    on(saveButton_, &QPushButton::clicked, [this] { SaveSettingsFile(); });
    on(resetButton_, &QPushButton::clicked, [this] { RemoveSettingsFile(); });
    on(options_.CheckBox("ChkWordwrap"), &QCheckBox::clicked,
       [this] { emit wordwrapClicked(options_.CheckBox("ChkWordwrap")->isChecked()); });

    // The deletion and backup controls answer the user's clicks together.
    auto backup = [this](auto change) {
        return [this, change] {
            StyledCheckBox* deletion = options_.CheckBox("ChkDelOriginal");
            StyledCheckBox* backupBox = options_.CheckBox("ChkBackup");
            SideButtonEdit* folder = options_.Edit("EdtBackupFolder");
            BackupControls state{deletion->isChecked(), backupBox->isChecked(), backupBox->isEnabled(),
                                 folder->text().toStdString()};
            change(state);
            deletion->setChecked(state.DelOriginal);
            backupBox->setChecked(state.Backup);
            backupBox->setEnabled(state.BackupEnabled);
            folder->setText(QString::fromStdString(state.BackupFolder));
        };
    };
    on(options_.CheckBox("ChkDelOriginal"), &QCheckBox::clicked,
       backup([](BackupControls& state) { FollowDeletion(state); }));
    on(options_.CheckBox("ChkBackup"), &QCheckBox::clicked,
       backup([this](BackupControls& state) { AskForMissingBackupFolder(state, shell_); }));
    on(options_.Edit("EdtBackupFolder")->Button(), &QToolButton::clicked,
       backup([this](BackupControls& state) { ChooseBackupFolder(state, shell_); }));
    options_.Edit("EdtFileHeader")->Edit()->installEventFilter(this);
}

bool SettingsPage::eventFilter(QObject* watched, QEvent* event) {
    // The area sizes the groups to its width: their anchored controls follow.
    if (watched == groups_ && event->type() == QEvent::Resize) anchors_.Apply();
    if (event->type() == QEvent::KeyPress && watched == options_.Edit("EdtFileHeader")->Edit()) {
        const QString typed = static_cast<QKeyEvent*>(event)->text();
        React([&] { CheckPrefixKey(TypedText(typed), shell_); });
    }
    return QWidget::eventFilter(watched, event);
}

void SettingsPage::Place(const QRect& region) {
    setGeometry(region);
    anchors_.Apply();
}

void SettingsPage::LoadSettingsFile() {
    SettingsModel settings;
    static_cast<OptionValues&>(settings) = options_.Values();
    settings.Width = window()->width();
    settings.Height = window()->height();
    // Whatever the file holds, the start completes: a file that cannot be read leaves the
    // defaults, and the status line names the problem or the refused keys.
    const StartReading reading = SettingsFile(settingsPath_).ReadAtStart(settings);
    if (const std::string status = StartReadingStatus(reading); !status.empty()) ShowStatus(shell_, status);
    if (reading.Found.empty()) return;
    const WindowSize size = OpeningSize(settings);
    window()->resize(size.Width, size.Height);
    options_.Show(settings);
    // "원본 삭제시 백업" only means something while "저장후 원본 삭제" is on.
    options_.CheckBox("ChkBackup")->setEnabled(options_.CheckBox("ChkDelOriginal")->isChecked());
}

void SettingsPage::SaveSettingsFile() {
    SettingsModel settings;
    static_cast<OptionValues&>(settings) = options_.Values();
    settings.Width = window()->width();
    settings.Height = window()->height();
    SettingsFile(settingsPath_).Write(settings);
    ShowStatus(shell_, "Settings.ini파일에 설정을 저장하였습니다.");
}

void SettingsPage::RemoveSettingsFile() {
    SettingsFile(settingsPath_).Remove();
    ShowStatus(shell_, "설정을 삭제하였습니다. 프로그램을 재시작하면 초기값으로 되돌아갑니다.");
}

} // namespace tessaline
