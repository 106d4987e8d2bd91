// The tab "목차": the chapters of the converted text, and choosing one moves the converted view.

#include <QTest>
#include <QTreeWidget>

#include "WindowFixture.h"
#include "app/ContentsView.h"
#include "support/Korean.h"

namespace tessaline::test {
namespace {

// One paragraph of prose with no chapter title in it, used as filler between titles.
const std::string kProse = "그는 문을 열고 나갔다. 바람이 차가웠다.";

// A text file's bytes: each line a paragraph, blank lines between.
std::string Serial(const std::vector<std::string>& lines) {
    // Each line is followed by CRLF twice, so every line becomes its own paragraph with a blank
    // line after it.
    std::string text;
    for (const std::string& line : lines) text += K(line) + "\r\n\r\n";
    return text;
}

class ContentsTab : public WindowTest {
protected:
    TempFolder folder;

    // Null if the preview area holds no ContentsView.
    ContentsView* View() const { return form.Previews().findChild<ContentsView*>(); }

    void Open(const std::string& bytes) {
        // Every Open writes the same novel.txt in the fixture's temporary folder, so a second call
        // replaces the first file's bytes.
        const std::string path = folder / "novel.txt";
        WriteBytes(path, bytes);
        ASSERT_TRUE(form.Commands().LoadTxt(path));
    }

    // "title|first words" of every entry, nested ones after "  " per level.
    std::vector<std::string> Entries() const {
        std::vector<std::string> shown;
        // A std::function rather than a plain lambda, because the walk calls itself for each child
        // with depth + 1, giving two spaces per level.
        std::function<void(QTreeWidgetItem*, int)> add = [&](QTreeWidgetItem* item, int depth) {
            shown.push_back(std::string(2 * depth, ' ') + item->text(0).toStdString() + "|" +
                            item->text(1).toStdString());
            for (int i = 0; i < item->childCount(); ++i) add(item->child(i), depth + 1);
        };
        for (int i = 0; i < View()->topLevelItemCount(); ++i) add(View()->topLevelItem(i), 0);
        return shown;
    }

    QTreeWidgetItem* Find(const QString& title) const {
        // Exact, recursive match on the title, so nested episodes are found too; the first match
        // is used and null comes back when there is none.
        const auto found = View()->findItems(title, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.front();
    }

    void Click(QTreeWidgetItem* item) {
        // Scrolling first puts the item inside the viewport, so that visualItemRect gives a point
        // the click can hit.
        View()->scrollToItem(item);
        QTest::mouseClick(View()->viewport(), Qt::LeftButton, {}, View()->visualItemRect(item).center());
    }
};

TEST_F(ContentsTab, ListsTheChaptersOfTheConvertedTextByLevel) {
    // Two parts and three episodes give five entries; each episode nests under the part before it.
    Open(Serial({"제1부 시작", "1화", "첫 화의 첫 문장이다.", "2화", kProse, "제2부", "3화", "셋째 화는 여기서."}));
    PreviewTabs(form)->setCurrentIndex(static_cast<int>(Tab::Contents));

    EXPECT_EQ(PreviewTabs(form)->tabText(static_cast<int>(Tab::Contents)), QString("목차"));
    EXPECT_TRUE(form.Document().ResultValid);
    EXPECT_FALSE(View()->isHidden());
    // The status reports the number of entries, five here.
    EXPECT_EQ(form.Statuses.back(), Status("목차 5개"));
    // A part's own text is none: its first episode follows at once.
    EXPECT_EQ(Entries(), (std::vector<std::string>{"제1부 시작|", "  1화|첫 화의 첫 문장이다.",
                                                   "  2화|그는 문을 열고 나갔다. 바람이 차가웠다.", "제2부|",
                                                   "  3화|셋째 화는 여기서."}));

    // The other tabs show what they showed before; the list is hidden under none of them.
    PreviewTabs(form)->setCurrentIndex(static_cast<int>(Tab::Source));
    // Leaving the contents tab hides the list again and shows the source pane.
    EXPECT_TRUE(View()->isHidden());
    EXPECT_FALSE(PreviewPane(form, Pane::Source)->isHidden());
}

TEST_F(ContentsTab, ChoosingAChapterShowsTheConvertedTextFromItsTitle) {
    std::vector<std::string> lines;
    // 30 episodes of 6 prose paragraphs each, so later titles lie well below the first screen.
    for (int episode = 1; episode <= 30; ++episode) {
        lines.push_back(std::to_string(episode) + "화");
        for (int i = 0; i < 6; ++i) lines.push_back(kProse);
    }
    Open(Serial(lines));
    PreviewTabs(form)->setCurrentIndex(static_cast<int>(Tab::Contents));
    ASSERT_EQ(View()->topLevelItemCount(), 30);

    Click(Find("12화"));
    EXPECT_EQ(PreviewTabs(form)->currentIndex(), static_cast<int>(Tab::Converted));
    const TextViewer* converted = PreviewPane(form, Pane::Converted);
    EXPECT_FALSE(converted->isHidden());
    // TopLine indexes the converted text's lines, so the first visible line must be the chosen
    // title itself.
    const QString top = converted->PlainText().split('\n').at(static_cast<qsizetype>(converted->TopLine()));
    EXPECT_EQ(top, QString("12화"));
}

// A chapter past the fast preview's cut is shown from the whole text.
TEST_F(ContentsTab, AChapterBeyondACutPreviewBringsTheWholeText) {
    std::vector<std::string> lines;
    // 40 episodes of 120 paragraphs each make a source of over 200,000 bytes, large enough that
    // the converted preview stops short of it.
    for (int episode = 1; episode <= 40; ++episode) {
        lines.push_back(std::to_string(episode) + "화");
        for (int i = 0; i < 120; ++i) lines.push_back(kProse);
    }
    Open(Serial(lines));
    ASSERT_GT(form.Document().SourceText.size(), 200'000u);
    PreviewTabs(form)->setCurrentIndex(static_cast<int>(Tab::Converted));
    // Under 120,000 characters shows the preview is cut before the later episodes.
    ASSERT_LT(PreviewPane(form, Pane::Converted)->PlainText().size(), 120'000);
    PreviewTabs(form)->setCurrentIndex(static_cast<int>(Tab::Contents));

    // Episode 35 lies past the cut, so choosing it must bring in the whole converted text before
    // scrolling to its title.
    Click(Find("35화"));
    const TextViewer* converted = PreviewPane(form, Pane::Converted);
    EXPECT_EQ(converted->PlainText().split('\n').at(static_cast<qsizetype>(converted->TopLine())), QString("35화"));
}

TEST_F(ContentsTab, WithoutADocumentOrTitlesTheListIsEmpty) {
    PreviewTabs(form)->setCurrentIndex(static_cast<int>(Tab::Contents));
    EXPECT_EQ(View()->topLevelItemCount(), 0);
    // With no document the list is empty and the status says that no contents were found.
    EXPECT_EQ(form.Statuses.back(), Status("찾은 목차가 없습니다"));
    Open(Serial({kProse, kProse}));
    // Switching away and back makes the tab read the newly opened document, which has prose only
    // and so no titles.
    PreviewTabs(form)->setCurrentIndex(static_cast<int>(Tab::Source));
    PreviewTabs(form)->setCurrentIndex(static_cast<int>(Tab::Contents));
    EXPECT_EQ(View()->topLevelItemCount(), 0);
}

} // namespace
} // namespace tessaline::test
