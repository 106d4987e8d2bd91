#pragma once
// The settings page over the previews: the groups "변환 규칙 설정", "프로그램 설정" and "전자책"
// with the option controls (scrolling where the page is too short for all three), the Quick Save controls' reactions, and the buttons that write and delete
// the settings file. It reads the file once, when the window is first shown.

#include <QWidget>
#include <string>

#include "app/AnchorLayout.h"
#include "documents/QuickSaveControls.h"

class QFrame;
class QPushButton;
class QScrollArea;

namespace tessaline {

class OptionControls;

class SettingsPage : public QWidget {
    Q_OBJECT
public:
    // `settingsPath` is the settings file; the page lies in `window`, whose size the file keeps,
    // at `geometry` (hidden until asked for).
    SettingsPage(OptionControls& options, Shell& shell, std::string settingsPath, const QRect& geometry,
                 QWidget* window);

    QFrame* RuleGroup() const { return ruleGroup_; }
    QFrame* ProgramGroup() const { return programGroup_; }
    QFrame* BookGroup() const { return bookGroup_; }
    QPushButton* SaveButton() const { return saveButton_; }
    QPushButton* ResetButton() const { return resetButton_; }

    // Sets the window's size and every option control from the file, when there is one, without
    // running any click reaction.
    void LoadSettingsFile();
    // "기본값으로 저장" and "설정값 초기화".
    void SaveSettingsFile();
    void RemoveSettingsFile();

    void Place(const QRect& region);

signals:
    // The user clicked "워드랩 미리보기".
    void wordwrapClicked(bool wrap);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Wire();
    template <typename Reaction>
    void React(Reaction&& reaction);

    OptionControls& options_;
    Shell& shell_;
    std::string settingsPath_;
    QFrame* ruleGroup_;
    QScrollArea* groupsArea_;
    QWidget* groups_; // what the area scrolls: the groups
    QFrame* programGroup_;
    QFrame* bookGroup_;
    QPushButton* resetButton_;
    QPushButton* saveButton_;
    AnchorLayout anchors_;
};

} // namespace tessaline
