/*
 * Runs the queue column: it builds the caption, the queue options and the list with its model, row
 * delegate and menu at design size, then sends every user action through one path. Menu items,
 * Enter, Return and Delete on the list, double-clicks, the quick-open box and the public entries
 * all reach a QueueCommands call inside OnQueue. OnQueue first copies the list's selection into
 * the FileQueue, runs the command, and then makes sure the list has been redrawn from the queue.
 * Disposing wraps OnQueue for commands that may dispose of originals and signals any backup folder
 * they chose. Each handler runs inside RunHandler with the shell.
 */
#include "app/QueuePane.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMenu>

#include "app/CommandGuard.h"
#include "app/OptionControls.h"
#include "app/QtDropIntake.h"
#include "app/QueueView.h"
#include "app/StyledCheckBox.h"
#include "app/WidgetFactory.h"
#include "app/WindowGeometry.h"

namespace tessaline {

// commands_ is given queue_ by reference; queue_ is declared before commands_, so it is already
// built when commands_ is.
QueuePane::QueuePane(DocumentState& document, DocumentCommands& commands, OptionControls& options, Shell& shell,
                     QWidget* window)
    : QWidget(window),
      document_(document),
      options_(options),
      shell_(shell),
      commands_(queue_, document, commands, shell) {
    // The pane starts at its design geometry; Place later moves it, and the anchors carry the list
    // along.
    const MainRegions design = DockMainRegions(kDesignSize, kDesignQueueWidth);
    SetColours(this, look::kWindow);
    setGeometry(design.QueueColumn);
    MakeLabel(this, QStringLiteral("대기열 :"), {8, 1}, true, look::kLightText);
    options_.Create(OptionGroup::Queue, this);

    list_ = new QListView(this);
    list_->setObjectName(QStringLiteral("queueList"));
    // The model reads queue_ by reference but shows nothing until the first Reload copies the
    // queue's paths.
    model_ = new QueueListModel(queue_, list_);
    list_->setModel(model_);
    // Both lambdas are called on each paint, so the current-file mark and the shortening check
    // always reflect the state at paint time, not at construction.
    list_->setItemDelegate(new QueueRowDelegate([this]() -> const std::string& { return document_.CurrentFile; },
                                                [this] { return Item(QueueItem::ShortenNames)->isChecked(); }, list_));
    list_->setUniformItemSizes(true);
    list_->setFrameShape(QFrame::NoFrame);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Right-clicks are caught in eventFilter instead, so Qt's own context-menu event is switched
    // off here.
    list_->setContextMenuPolicy(Qt::NoContextMenu);
    list_->setFont(look::UiFont());
    SetContentColours(list_, look::kWindow, look::kLightText);
    // The list starts 20 pixels down, below the caption label, and fills the rest of the column.
    list_->setGeometry(0, 20, design.QueueColumn.width(), design.QueueColumn.height() - 20);
    anchors_.Anchor(list_, kAllSides);

    menu_ = new QMenu(window);
    menu_->setObjectName(QStringLiteral("queueMenu"));
    CreateMenu();
    Wire();
}

void QueuePane::TakeDropsThrough(QtDropIntake& intake) { intake.Register(list_); }

void QueuePane::CreateMenu() {
    // Each action is stored in items_ at its enum value's index; the nine calls below fill all
    // nine slots, one per QueueItem.
    auto add = [this](QueueItem item, const char* caption, QKeySequence shortcut = {}) {
        QAction* action = menu_->addAction(QString::fromUtf8(caption));
        action->setShortcut(shortcut);
        // The keys themselves are the list's own key handling; the menu only shows them.
        action->setShortcutContext(Qt::WidgetShortcut);
        items_[static_cast<std::size_t>(item)] = action;
    };
    add(QueueItem::Open, "이 파일 열기", QKeySequence(Qt::Key_Enter));
    add(QueueItem::Append, "이 파일 덧붙여 열기", QKeySequence(Qt::CTRL | Qt::Key_Enter));
    add(QueueItem::QuickSave, "이 파일 빠른 저장", QKeySequence(Qt::SHIFT | Qt::Key_Enter));
    add(QueueItem::JoinSelected, "선택 파일 순서대로 덧붙이기");
    add(QueueItem::ShortenNames, "파일이름 적절히 잘라 보기");
    Item(QueueItem::ShortenNames)->setCheckable(true);
    // The shortening item starts checked, so names are shortened until the user unchecks it.
    Item(QueueItem::ShortenNames)->setChecked(true);
    // A menu here has one column: a separator stands where the second column begins.
    menu_->addSeparator();
    add(QueueItem::MoveUp, "위로");
    add(QueueItem::MoveDown, "아래로");
    add(QueueItem::Remove, "대기열에서 삭제", QKeySequence(Qt::Key_Delete));
    add(QueueItem::TidyMissing, "존재하지 않는 파일 정리");
    // Open is the default action and is shown in bold; double-clicking and plain Enter run the
    // same item.
    QAction* open = Item(QueueItem::Open);
    menu_->setDefaultAction(open);
    QFont bold = open->font();
    bold.setBold(true);
    open->setFont(bold);
}

void QueuePane::Wire() {
    // The queue follows the list's selection first; quick-open, when attached, comes after.
    connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { PullSelection(*list_, queue_); });
    // currentChanged is connected as well, so moving the focus without changing the selection also
    // reaches the queue.
    connect(list_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { PullSelection(*list_, queue_); });
    connect(list_, &QListView::doubleClicked, this,
            [this] { RunHandler(shell_, [this] { ItemChosen(QueueItem::Open); }); });
    // The list's filter catches keys, and the viewport's filter catches paints and mouse presses.
    list_->installEventFilter(this);
    list_->viewport()->installEventFilter(this);
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const auto item = static_cast<QueueItem>(i);
        // item is captured by value, so each action's handler keeps its own menu entry.
        connect(items_[i], &QAction::triggered, this, [this, item] { RunHandler(shell_, [&] { ItemChosen(item); }); });
    }
    connect(options_.CheckBox("ChkFastOpen"), &QCheckBox::clicked, this,
            [this] { RunHandler(shell_, [this] { FollowQuickOpen(); }); });
}

void QueuePane::Place(const QRect& region) {
    setGeometry(region);
    anchors_.Apply();
}

// A right-button press is consumed even on an empty queue, where no menu opens, so a right-click
// never changes the selection. Delete, Return and Enter are consumed and run through KeyPressed.
// Every other event, paints included, passes on to Qt after any tidying.
bool QueuePane::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_->viewport()) {
        if (event->type() == QEvent::Paint) TidyBeforePainting();
        // The menu opens without touching the selection or the focus.
        const auto* mouse = event->type() == QEvent::MouseButtonPress ? static_cast<QMouseEvent*>(event) : nullptr;
        if (mouse && mouse->buttons().testFlag(Qt::RightButton)) {
            if (!queue_.Empty()) menu_->popup(mouse->globalPosition().toPoint());
            return true;
        }
    } else if (watched == list_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Delete || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            RunHandler(shell_, [&] { KeyPressed(key->key(), key->modifiers()); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void QueuePane::Redraw() {
    // OnQueue compares this counter before and after a command to tell whether the command redrew
    // the list.
    ++redraws_;
    TidyBeforePainting();
    PushQueue(*list_, *model_, queue_);
    // repaint paints at once, and that paint passes through the viewport filter and tidies again.
    list_->viewport()->repaint();
}

void QueuePane::ShowFocused() {
    if (const auto focused = queue_.Focused()) list_->scrollTo(model_->index(static_cast<int>(*focused)));
}

void QueuePane::TidyBeforePainting() {
    // RemoveMissing runs only while the auto-delete box is checked. The list is pushed only when
    // that call actually removed entries.
    if (!options_.CheckBox("ChkAutoDelQueue")->isChecked() || queue_.RemoveMissing() == 0) return;
    PushQueue(*list_, *model_, queue_);
}

void QueuePane::FollowQuickOpen() {
    // Any earlier connection is dropped first, so clicking the box repeatedly leaves at most one
    // quick-open connection.
    disconnect(quickOpen_);
    quickOpen_ = {};
    if (options_.CheckBox("ChkFastOpen")->isChecked())
        quickOpen_ = connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                             [this] { RunHandler(shell_, [this] { ItemChosen(QueueItem::Open); }); });
}

template <typename Command>
void QueuePane::OnQueue(Command&& command) {
    PullSelection(*list_, queue_);
    // Example: redraws_ is 5 here; a command that calls Redraw leaves it at 6, so only tidying
    // follows, while a command that leaves it at 5 gets a full Redraw.
    const int redrawn = redraws_;
    std::forward<Command>(command)();
    // A command redraws what it changes; one that did not is redrawn here. After its redraw a
    // command may still have disposed of an original, which tidying takes out of the list.
    if (redraws_ == redrawn) Redraw();
    else
        TidyBeforePainting();
}

template <typename Command>
void QueuePane::Disposing(Command&& command) {
    DisposalRun run;
    OnQueue([&] { command(run); });
    // The signal is emitted only when the run recorded a choice and that choice holds a folder.
    if (run.ChosenBackupFolder && *run.ChosenBackupFolder) emit backupFolderChosen(**run.ChosenBackupFolder);
}

void QueuePane::ItemChosen(QueueItem item) {
    // The options are read once, before the command runs, so the command sees a single consistent
    // set of values.
    const OptionValues settings = options_.Values();
    switch (item) {
    case QueueItem::Open:
        return OnQueue([&] { commands_.OpenFocused(settings.Rules()); });
    case QueueItem::Append:
        return OnQueue([&] { commands_.AppendFocused(settings.Program()); });
    case QueueItem::QuickSave:
        return Disposing(
            [&](DisposalRun& run) { commands_.QuickSaveFocused(settings.Rules(), settings.Program(), &run); });
    case QueueItem::JoinSelected:
        return OnQueue([&] { commands_.JoinSelected(settings.Rules(), settings.Program()); });
    case QueueItem::ShortenNames:
        // Qt has already toggled the check state, so redrawing is enough for the rows to follow
        // it.
        return Redraw();
    case QueueItem::MoveUp:
    case QueueItem::MoveDown:
        // MoveUp moves the focused entry by -1 and MoveDown by +1; afterwards the list takes
        // keyboard focus.
        OnQueue([&] { commands_.MoveFocused(item == QueueItem::MoveUp ? -1 : +1); });
        list_->setFocus();
        return;
    case QueueItem::Remove:
        return OnQueue([this] { commands_.RemoveSelected(); });
    case QueueItem::TidyMissing:
        return OnQueue([this] { commands_.RemoveMissing(); });
    }
}

void QueuePane::KeyPressed(int key, Qt::KeyboardModifiers modifiers) {
    // Delete wins whatever the modifiers are, and Shift wins over Control, so Shift+Ctrl+Enter
    // quick-saves. Return and Enter behave alike.
    if (key == Qt::Key_Delete) ItemChosen(QueueItem::Remove);
    else if (modifiers.testFlag(Qt::ShiftModifier))
        ItemChosen(QueueItem::QuickSave);
    else if (modifiers.testFlag(Qt::ControlModifier))
        ItemChosen(QueueItem::Append);
    else
        ItemChosen(QueueItem::Open);
}

void QueuePane::AddFromDialog() {
    const OptionValues settings = options_.Values();
    OnQueue([&] { commands_.AddFromDialog(settings.Rules(), settings.Program()); });
}

void QueuePane::ProcessQueue() {
    const OptionValues settings = options_.Values();
    Disposing([&](DisposalRun& run) { commands_.ProcessQueue(settings.Rules(), settings.Program(), &run); });
}

void QueuePane::AddDropped(const std::vector<std::string>& names) {
    const OptionValues settings = options_.Values();
    OnQueue([&] { commands_.AddDropped(names, settings.Rules(), settings.Program()); });
}

void QueuePane::AddNamed(const std::vector<std::string>& names) {
    const OptionValues settings = options_.Values();
    OnQueue([&] { commands_.AddNamed(names, settings.Rules(), settings.Program()); });
}

} // namespace tessaline
