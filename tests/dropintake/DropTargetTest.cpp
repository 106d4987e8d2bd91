/*
 * Drives a TBK_Drag component through the targets it registers. A FakeDrag supplies a file list
 * and link text, and a TDropTarget answers DragEnter, DragOver, Drop and DragLeave with a
 * DropAnswer. The DropIntake fixture records each of the component's four handlers as a log line,
 * such as "enter /n/a.txt", in the order they fire. Parameterised cases check which names a drag
 * delivers under Filter and AllExt, and that Drop judges the data it is handed at that moment
 * rather than the verdict from DragEnter. Other tests cover defaults, the upper-cased filter, the
 * Enabled switch and repeated registration of one window.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "dropintake/BK_Drag.h"

namespace tessaline {
namespace {

using Names = std::vector<std::string>;

// Every accepted drag in these tests is answered with Copy, and every refusal pairs Refused with
// no effect.
constexpr DropAnswer kCopy{DropResult::Ok, DropEffect::Copy};
constexpr DropAnswer kRefused{DropResult::Refused, DropEffect::None};

// The text a FakeDrag offers under kLinkFormat when a link is given; the cases expect it delivered
// after any file names.
const std::string kLink = "https://example.com/novel/12";

// Dragged data as a script says; it answers only the formats it was given, by exact name.
class FakeDrag : public DraggedData {
public:
    // The plain-text format is present in every fake, so a case with no link still carries text
    // that must not be taken as a link, as the "neither a file list nor a link" case checks.
    FakeDrag(std::optional<Names> files, std::optional<std::string> link) : files_(std::move(files)) {
        if (link) formats_[std::string(kLinkFormat)] = *link;
        formats_["text/plain"] = "plain text is not a link";
    }
    std::optional<Names> FileList() const override { return files_; }
    // A format that is not in formats_ yields nullopt, the same answer a real drag lacking that
    // format would give.
    std::optional<std::string> FormatText(std::string_view format) const override {
        const auto found = formats_.find(format);
        if (found == formats_.end()) return std::nullopt;
        return found->second;
    }

private:
    std::optional<Names> files_;
    // std::less<> makes the map's find accept a string_view directly, without building a
    // std::string first.
    std::map<std::string, std::string, std::less<>> formats_;
};

// Shorthands: FilesOnly drags names with no link, and Nothing drags neither a file list nor a
// link.
FakeDrag FilesOnly(Names files) { return FakeDrag(std::move(files), std::nullopt); }
FakeDrag Nothing() { return FakeDrag(std::nullopt, std::nullopt); }

// Builds a log line from the kind, a space before the first name and a bar before each later one,
// so "drop" with {"/n/b.txt", "/n/c.TXT"} gives "drop /n/b.txt|/n/c.TXT". An empty list gives the
// kind alone. Comparing addresses keeps repeated names from being mistaken for the first one.
std::string Joined(const std::string& kind, const Names& files) {
    std::string line = kind;
    for (const auto& f : files) line += (&f == &files.front() ? " " : "|") + f;
    return line;
}

// One component with one registered window; every event it raises is logged in order.
class DropIntake : public ::testing::Test {
protected:
    DropIntake() {
        // Makes one handler per kind; each handler checks that the sender is drag_ before logging.
        const auto record = [this](const char* kind) {
            return [this, kind](TBK_Drag& sender, const Names& files) {
                EXPECT_EQ(&sender, &drag_);
                log_.push_back(Joined(kind, files));
            };
        };
        drag_.OnDragEnterFile = record("enter");
        drag_.OnDragOverFile = record("over");
        drag_.OnDragDropFile = record("drop");
        drag_.OnDragLeaveFile = [this](TBK_Drag& sender) {
            EXPECT_EQ(&sender, &drag_);
            log_.push_back("leave");
        };
    }

    // Members are initialised in declaration order, so drag_ exists before target_ is bound to the
    // target it registers; window_ only serves as a distinct address to register.
    int window_ = 0;
    TBK_Drag drag_;
    TDropTarget& target_ = drag_.RegisterTarget(&window_);
    Names log_;
};

TEST(TBK_DragCreation, StartsEnabledWithNoFilter) {
    TBK_Drag drag;
    EXPECT_TRUE(drag.Enabled);
    EXPECT_FALSE(drag.AllExt);
    EXPECT_TRUE(drag.Filter().empty());
    EXPECT_TRUE(drag.TargetWindows().empty());
    EXPECT_FALSE(drag.OnDragDropFile);
}

// Only ASCII letters are upper-cased, so 한글 stays as it is and ä keeps its case while b becomes B;
// the empty entry is dropped. Setting the stored filter again changes nothing.
TEST(TBK_DragSettings, FilterIsStoredUpperCasedWithoutEmptyEntries) {
    TBK_Drag drag;
    drag.SetFilter({"txt", "", "Md", "한글", "äb"});
    EXPECT_EQ(drag.Filter(), (Names{"TXT", "MD", "한글", "äB"}));
    drag.SetFilter(drag.Filter());
    EXPECT_EQ(drag.Filter(), (Names{"TXT", "MD", "한글", "äB"}));
}

// What one drag, carried from entering to dropping, hands to the events.
struct DragCase {
    // Cases are named by what; an empty delivered means every answer should be kRefused and no
    // event should be logged.
    const char* what;
    bool allExt;
    Names filter;
    std::optional<Names> files;
    std::optional<std::string> link;
    Names delivered; // empty: the drag is refused
};

// Lets gtest print a case by its name instead of dumping its bytes.
void PrintTo(const DragCase& c, std::ostream* os) { *os << c.what; }

class WhatADragDelivers : public DropIntake, public ::testing::WithParamInterface<DragCase> {};

// Runs one whole drag on one target, with the same data at enter and at drop. DragOver takes no
// data, so it can only repeat the verdict from DragEnter.
TEST_P(WhatADragDelivers, AtEnterOverAndDrop) {
    const auto& c = GetParam();
    drag_.AllExt = c.allExt;
    drag_.SetFilter(c.filter);
    const FakeDrag data(c.files, c.link);

    const auto enter = target_.DragEnter(data);
    const auto over = target_.DragOver();
    const auto drop = target_.Drop(data);

    if (c.delivered.empty()) {
        EXPECT_EQ(enter, kRefused);
        EXPECT_EQ(over, kRefused);
        EXPECT_EQ(drop, kRefused);
        // The streamed log_.front() is evaluated only when the expectation fails, which means the
        // log is non-empty and the first stray event is shown.
        EXPECT_TRUE(log_.empty()) << log_.front();
    } else {
        EXPECT_EQ(enter, kCopy);
        EXPECT_EQ(over, kCopy);
        EXPECT_EQ(drop, kCopy);
        EXPECT_EQ(log_,
                  (Names{Joined("enter", c.delivered), Joined("over", c.delivered), Joined("drop", c.delivered)}));
    }
}

// The name is 300 Hangul syllables of three UTF-8 bytes each, 900 bytes before ".txt", which
// checks that a long name is not cut.
std::string LongKoreanName() {
    std::string name = "/n/";
    for (int i = 0; i < 300; ++i) name += "가";
    return name + ".txt";
}

// The filter compares extensions regardless of case but matches only entries without a dot. A link
// is taken even with an empty filter, ends at its first zero byte, and counts as nothing when it
// is empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, WhatADragDelivers,
    ::testing::Values(
        DragCase{"txt passes .txt", false, {"txt"}, Names{"/n/제1화.txt"}, {}, {"/n/제1화.txt"}},
        DragCase{"txt passes .TXT", false, {"txt"}, Names{"/n/제2화.TXT"}, {}, {"/n/제2화.TXT"}},
        DragCase{"TXT passes .Txt, name kept as is", false, {"TXT"}, Names{"/n/a.Txt"}, {}, {"/n/a.Txt"}},
        DragCase{"txt refuses .txt.bak", false, {"txt"}, Names{"/n/a.txt.bak"}, {}, {}},
        DragCase{"txt refuses a name without a dot", false, {"txt"}, Names{"/n/README"}, {}, {}},
        DragCase{"txt refuses a dotless name in a dotted folder", false, {"txt"}, Names{"/n/v1.txt/README"}, {}, {}},
        DragCase{
            ".txt with its dot matches nothing", false, {".txt"}, Names{"/n/a.txt", "/n/b.TXT", "/n/c..txt"}, {}, {}},
        DragCase{"any entry may match", false, {"md", "txt"}, Names{"/n/a.txt"}, {}, {"/n/a.txt"}},
        DragCase{"only passing files, in the source's order",
                 false,
                 {"txt"},
                 Names{"/n/b.txt", "/n/a.doc", "/n/c.TXT"},
                 {},
                 {"/n/b.txt", "/n/c.TXT"}},
        DragCase{"AllExt passes files and folders",
                 true,
                 {"txt"},
                 Names{"/n/a.doc", "/n/folder", "/n/v1.0/README"},
                 {},
                 {"/n/a.doc", "/n/folder", "/n/v1.0/README"}},
        DragCase{"a long name arrives whole", true, {}, Names{LongKoreanName()}, {}, {LongKoreanName()}},
        DragCase{"empty Filter refuses files", false, {}, Names{"/n/a.txt"}, {}, {}},
        DragCase{"empty Filter still takes a link", false, {}, Names{"/n/a.txt"}, kLink, {kLink}},
        DragCase{"a link alone", true, {}, std::nullopt, kLink, {kLink}},
        DragCase{
            "files first, link last", true, {}, Names{"/n/b.txt", "/n/a.txt"}, kLink, {"/n/b.txt", "/n/a.txt", kLink}},
        DragCase{"the link ends at its zero", true, {}, std::nullopt, kLink + std::string(1, '\0') + "junk", {kLink}},
        DragCase{"an empty link is nothing", true, {}, std::nullopt, std::string(1, '\0'), {}},
        DragCase{"an empty file list is nothing", true, {}, Names{}, {}, {}},
        DragCase{"neither a file list nor a link", true, {}, std::nullopt, std::nullopt, {}}));

// A refused enter stays refused through every DragOver, and DragLeave still raises its event.
// After a leave, Accepted is false and DragOver refuses, yet Files still holds the last names.
TEST_F(DropIntake, DragOverRepeatsTheVerdictOfDragEnter) {
    drag_.AllExt = true;
    EXPECT_EQ(target_.DragEnter(Nothing()), kRefused);
    EXPECT_EQ(target_.DragOver(), kRefused);
    EXPECT_EQ(target_.DragOver(), kRefused);
    target_.DragLeave();
    EXPECT_EQ(log_, Names{"leave"});

    log_.clear();
    EXPECT_EQ(target_.DragEnter(FilesOnly({"/n/a.txt"})), kCopy);
    EXPECT_EQ(target_.DragOver(), kCopy);
    target_.DragLeave();
    EXPECT_FALSE(target_.Accepted());
    EXPECT_EQ(target_.Files(), Names{"/n/a.txt"});
    EXPECT_EQ(target_.DragOver(), kRefused);
    EXPECT_EQ(log_, (Names{"enter /n/a.txt", "over /n/a.txt", "leave"}));
}

// The data may change between entering and dropping; the drop goes by what it carries then.
struct DropCase {
    const char* what;
    Names atEnter;
    Names atDrop;
    DropAnswer answer;
    Names log;
};

void PrintTo(const DropCase& c, std::ostream* os) { *os << c.what; }

class DropJudgesAfresh : public DropIntake, public ::testing::WithParamInterface<DropCase> {};

// The log is cleared after enter and over, so only the drop's event remains. In the first case
// b.txt passes the "txt" filter and c.doc does not.
TEST_P(DropJudgesAfresh, OnTheDataAtTheDrop) {
    const auto& c = GetParam();
    drag_.SetFilter({"txt"});
    target_.DragEnter(FilesOnly(c.atEnter));
    target_.DragOver();
    log_.clear();
    EXPECT_EQ(target_.Drop(FilesOnly(c.atDrop)), c.answer);
    EXPECT_EQ(log_, c.log);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DropJudgesAfresh,
    ::testing::Values(DropCase{"other files", {"/n/a.txt"}, {"/n/b.txt", "/n/c.doc"}, kCopy, {"drop /n/b.txt"}},
                      DropCase{
                          "refused at enter, acceptable at drop", {"/n/a.doc"}, {"/n/a.txt"}, kCopy, {"drop /n/a.txt"}},
                      DropCase{"accepted at enter, nothing at drop", {"/n/a.txt"}, {"/n/a.doc"}, kRefused, {}}));

// Switching Enabled off mid-drag makes the next DragOver refuse, and DragLeave clears Accepted
// without raising leave. Every later call is refused, and no event is logged after the clear.
TEST_F(DropIntake, DisabledRefusesEveryDragAndRaisesNothing) {
    drag_.AllExt = true;
    const auto data = FilesOnly({"/n/a.txt"});
    EXPECT_EQ(target_.DragEnter(data), kCopy);
    log_.clear();

    drag_.Enabled = false;
    EXPECT_EQ(target_.DragOver(), kRefused);
    target_.DragLeave();
    EXPECT_FALSE(target_.Accepted());
    EXPECT_EQ(target_.DragEnter(data), kRefused);
    EXPECT_EQ(target_.DragOver(), kRefused);
    EXPECT_EQ(target_.Drop(data), kRefused);
    EXPECT_TRUE(log_.empty()) << log_.front();
}

// Registering the same window twice keeps one entry in TargetWindows but creates a new target, and
// TargetOf returns the newer one; an unregistered window yields nullptr.
TEST(TBK_DragRegistration, EachRegistrationGetsItsOwnTarget) {
    int queue = 0, memo = 0, other = 0;
    TBK_Drag drag;
    drag.AllExt = true;
    TDropTarget& first = drag.RegisterTarget(&queue);
    TDropTarget& inMemo = drag.RegisterTarget(&memo);
    TDropTarget& again = drag.RegisterTarget(&queue);

    EXPECT_EQ(drag.TargetWindows(), (std::vector<TargetHandle>{&queue, &memo}));
    EXPECT_NE(&first, &again);
    EXPECT_EQ(drag.TargetOf(&queue), &first);
    EXPECT_EQ(drag.TargetOf(&memo), &inMemo);
    EXPECT_EQ(drag.TargetOf(&other), nullptr);

    // No handler assigned: drags are still answered.
    EXPECT_EQ(first.DragEnter(FilesOnly({"/n/a.txt"})), kCopy);
    // With no handler set, acceptance is read only from the return values and from Accepted.
    EXPECT_EQ(inMemo.DragEnter(Nothing()), kRefused);
    EXPECT_EQ(first.Drop(FilesOnly({"/n/a.txt"})), kCopy);
    EXPECT_TRUE(first.Accepted());
    EXPECT_FALSE(inMemo.Accepted());
}

} // namespace
} // namespace tessaline
