#pragma once
// Every setting of the program, declared once. The settings file, the converter's --set keys
// and help, and the window's controls are all built from this table; a new setting is one
// entry here plus the code that reads its field. Defaults are the initialisers of the field
// an entry is bound to (ReflowOptions, ProgramOptions), so they too stand in one place.

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "options/ProgramOptions.h"
#include "reflow/ReflowOptions.h"

namespace tessaline {

// A check box, a text field with a side button, or a choice of several (a drop-down list).
enum class OptionKind { Switch, Text, Choice };

// Where a setting takes effect: a conversion rule or the program's behaviour.
enum class OptionUse { Rule, Program };

// Where its control stands: beside the queue, in one of the settings page's groups (rules,
// program, e-book), or on the settings page below them, at (Left, Top) inside it at the design size. A text field or a
// choice is Width wide; a check box sizes itself to its caption.
enum class OptionGroup { Queue, Rules, Program, Page, Book };
struct OptionPlace {
    OptionGroup Group;
    int Left;
    int Top;
    int Width = 0;
};

// One value of a choice: the word the settings file keeps, and what the control shows.
struct OptionChoice {
    std::string_view Word;
    std::string_view Caption;
};

// A setting's value as the controls, the settings file and the command line hold it: a switch's
// state, a text in UTF-8, or the index of a choice.
using OptionValue = std::variant<bool, std::string, int>;

// How a value reaches its field and comes back.
struct OptionBinding {
    OptionKind Kind;
    OptionUse Use;
    OptionValue (*Read)(const ReflowOptions& rules, const ProgramOptions& program);
    void (*Write)(const OptionValue& value, ReflowOptions& rules, ProgramOptions& program);
};

struct Option {
    std::string_view Key; // the control's name, its settings-file key and its --set key
    std::string_view Caption; // for a text field, its side button's
    std::string_view Hint; // empty: the control shows none
    OptionBinding Binding;
    OptionPlace Place;
    std::span<const OptionChoice> Choices = {}; // a choice's values, in index order
    // A text that names a file or a folder: it never holds a NUL, which would cut every name
    // made from it short, nor a line break.
    bool NamesAFile = false;

    OptionKind Kind() const { return Binding.Kind; }
    OptionUse Use() const { return Binding.Use; }
};

namespace detail {

template <typename Member>
struct FieldTraits;
template <typename Record, typename Value>
struct FieldTraits<Value Record::*> {
    using RecordType = Record;
    using ValueType = Value;
};

template <typename Record>
const Record& RecordOf(const ReflowOptions& rules, const ProgramOptions& program) {
    if constexpr (std::is_same_v<Record, ReflowOptions>) return rules;
    else
        return program;
}
template <typename Record>
Record& RecordOf(ReflowOptions& rules, ProgramOptions& program) {
    if constexpr (std::is_same_v<Record, ReflowOptions>) return rules;
    else
        return program;
}

// The rules' lists are CP949, as the pipeline reads them; every other text is UTF-8.
std::string RuleTextToUtf8(const std::string& cp949);
std::string RuleTextFromUtf8(const std::string& utf8);

} // namespace detail

// The binding of a ReflowOptions or ProgramOptions field: a bool is a switch, a std::string a
// text, an enumeration (numbered from 0 in the order of its choices) a choice.
template <auto Field>
constexpr OptionBinding Bind() {
    using Traits = detail::FieldTraits<decltype(Field)>;
    using Record = typename Traits::RecordType;
    using Value = typename Traits::ValueType;
    static_assert(std::is_same_v<Record, ReflowOptions> || std::is_same_v<Record, ProgramOptions>);
    static_assert(std::is_same_v<Value, bool> || std::is_same_v<Value, std::string> || std::is_enum_v<Value>);
    constexpr bool rule = std::is_same_v<Record, ReflowOptions>;
    constexpr OptionKind kind = std::is_same_v<Value, bool>          ? OptionKind::Switch
                                : std::is_same_v<Value, std::string> ? OptionKind::Text
                                                                     : OptionKind::Choice;
    return {
        kind,
        rule ? OptionUse::Rule : OptionUse::Program,
        [](const ReflowOptions& rules, const ProgramOptions& program) -> OptionValue {
            const Value& field = detail::RecordOf<Record>(rules, program).*Field;
            if constexpr (kind == OptionKind::Choice) return static_cast<int>(field);
            else if constexpr (kind == OptionKind::Text && rule)
                return detail::RuleTextToUtf8(field);
            else
                return field;
        },
        [](const OptionValue& value, ReflowOptions& rules, ProgramOptions& program) {
            Value& field = detail::RecordOf<Record>(rules, program).*Field;
            if constexpr (kind == OptionKind::Choice) field = static_cast<Value>(std::get<int>(value));
            else if constexpr (kind == OptionKind::Text && rule)
                field = detail::RuleTextFromUtf8(std::get<std::string>(value));
            else
                field = std::get<Value>(value);
        },
    };
}

// The choices of the two encoding settings, in the order of EncodingChoice; a drop-down list
// shows no caption of its own, so each value names its setting.
inline constexpr OptionChoice kSourceEncodings[] = {
    {"auto", "원본: 자동"}, {"cp949", "원본: CP949"}, {"utf-8", "원본: UTF-8"}};
inline constexpr OptionChoice kResultEncodings[] = {
    {"auto", "결과: 자동"}, {"cp949", "결과: CP949"}, {"utf-8", "결과: UTF-8"}};
// In the order of ResultFormat.
inline constexpr OptionChoice kResultFormats[] = {{"txt", "형식: TXT"}, {"epub", "형식: EPUB"}};
// In the order of BookVolumes.
inline constexpr OptionChoice kBookVolumes[] = {{"one", "한 권으로"},          {"parts", "권·부마다 나눔"},
                                                {"50", "50화씩 나눔"},        {"100", "100화씩 나눔"},
                                                {"200", "200화씩 나눔"},      {"500", "500화씩 나눔"}};

// In the order in which the settings file keeps them (the order in which the window creates
// its controls); a new entry goes at the end.
inline constexpr std::array kOptions{
    Option{"ChkFastOpen", "선택시 바로 열기", "", Bind<&ProgramOptions::ChkFastOpen>(), {OptionGroup::Queue, 61, 0}},
    Option{"ChkDoubleReturn",
           "이중엔터 병합",
           "모든 줄마다 빈 줄이 삽입되어 있는 경우 한꺼번에 병합합니다",
           Bind<&ReflowOptions::DoubleReturn>(),
           {OptionGroup::Rules, 8, 19}},
    Option{"ChkIndent",
           "들여쓰기 삭제",
           "줄 앞의 빈칸을 이용한 들여쓰기를 삭제시킵니다 (예: '  가나다' > '가나다')",
           Bind<&ReflowOptions::Indent>(),
           {OptionGroup::Rules, 8, 42}},
    Option{"ChkLineEndSpace",
           "줄 끝 빈칸 삭제",
           "줄 끝의 빈칸을 삭제시킵니다 (예: '가나다  ' > '가나다')",
           Bind<&ReflowOptions::LineEndSpace>(),
           {OptionGroup::Rules, 8, 65}},
    Option{"ChkDoubleSpace",
           "연속 공백 병합",
           "빈칸이 두 번 이상 반복되면 한 번으로 합칩니다 (예: '가   나다' > '가 나다')",
           Bind<&ReflowOptions::DoubleSpace>(),
           {OptionGroup::Rules, 8, 88}},
    Option{"ChkDot",
           "병합부분 · 표시",
           "엔터가 병합된 위치에 '·' 문자로 표시를 남깁니다",
           Bind<&ReflowOptions::Dot>(),
           {OptionGroup::Rules, 260, 111}},
    Option{"EdtLineHead",
           "행두문자",
           "이 문자가 줄 처음에 오면 단락의 시작으로 인식합니다",
           Bind<&ReflowOptions::LineHead>(),
           {OptionGroup::Rules, 131, 17, 246}},
    Option{"EdtLineEnd",
           "행말문자",
           "이 문자가 줄 끝에 오면 단락의 끝으로 인식합니다",
           Bind<&ReflowOptions::LineEnd>(),
           {OptionGroup::Rules, 131, 42, 246}},
    Option{"ChkDblResult",
           "문단 사이 빈 줄 삽입",
           "최종 결과물에서 문단 사이에 빈 줄을 추가시킵니다",
           Bind<&ReflowOptions::DblResult>(),
           {OptionGroup::Rules, 135, 111}},
    Option{"ChkDelMarks",
           "문장부호 과장 소거",
           "'~','!','?','.' 문장부호가 남용된 경우 적합한 문자로 병합합니다 (예: '.....가나다!!!!!!' > '...가나다!')",
           Bind<&ReflowOptions::DelMarks>(),
           {OptionGroup::Rules, 8, 111}},
    Option{"ChkDelFlag",
           "변환 전 · 문자 제거",
           "원본의 '·' 문자를 제거시킵니다 (주의: 병합부분 '·'표시 옵션 적용시 이 설정은 무의미할 수도 있습니다)",
           Bind<&ReflowOptions::DelFlag>(),
           {OptionGroup::Rules, 135, 88}},
    Option{"ChkNumBreak",
           "숫자 시작 제목 인식",
           "행두에 숫자가 온 줄을 챕터 제목으로 인식합니다 (예: '1.가나다')",
           Bind<&ReflowOptions::NumBreak>(),
           {OptionGroup::Rules, 260, 65}},
    Option{"ChkShortTitle",
           "짧은 챕터 제목 인식",
           "행 길이가 짧을 경우 제목 또는 의도적인 줄바꿈으로 보고 줄바꿈을 합니다 (예: '가나다라')",
           Bind<&ReflowOptions::ShortTitle>(),
           {OptionGroup::Rules, 260, 88}},
    Option{"ChkPrsv3", "삼중엔터 보호", "", Bind<&ReflowOptions::Prsv3>(), {OptionGroup::Rules, 135, 65}},
    Option{"ChkAutoConvert",
           "자동 변환",
           "대기열에 파일이 추가될 때 자동으로 변환합니다",
           Bind<&ProgramOptions::ChkAutoConvert>(),
           {OptionGroup::Program, 8, 19}},
    Option{"ChkAutoSave",
           "자동 저장",
           "변환이 완료되면 자동으로 Quick Save합니다",
           Bind<&ProgramOptions::ChkAutoSave>(),
           {OptionGroup::Program, 8, 42}},
    Option{"ChkWordwrap",
           "워드랩 미리보기",
           "미리 볼 때 워드랩을 적용합니다",
           Bind<&ProgramOptions::ChkWordwrap>(),
           {OptionGroup::Program, 8, 65}},
    Option{"ChkDelOriginal",
           "저장후 원본 삭제",
           "Quick Save시 원본을 삭제합니다",
           Bind<&ProgramOptions::ChkDelOriginal>(),
           {OptionGroup::Program, 130, 42}},
    Option{"EdtFileHeader",
           "파일머릿글",
           "Quick Save시 파일명 앞에 붙는 문자를 설정합니다",
           Bind<&ProgramOptions::EdtFileHeader>(),
           {OptionGroup::Program, 245, 17, 132},
           {},
           true},
    Option{"EdtBackupFolder",
           "백업폴더..",
           "원본 삭제시 백업 폴더를 지정합니다",
           Bind<&ProgramOptions::EdtBackupFolder>(),
           {OptionGroup::Program, 130, 88, 247},
           {},
           true},
    Option{"ChkBackup",
           "원본 삭제시 백업",
           "Quick Save시 삭제하는 대신 백업 폴더로 이동시킵니다",
           Bind<&ProgramOptions::ChkBackup>(),
           {OptionGroup::Program, 130, 65}},
    Option{"ChkAutoOpen",
           "바로 열기",
           "대기열에 한 파일만 추가된 경우 바로 엽니다.",
           Bind<&ProgramOptions::ChkAutoOpen>(),
           {OptionGroup::Program, 130, 19}},
    Option{"ChkAutoDelQueue",
           "대기열 자동정리",
           "일괄 변환저장시 완료된 파일을 자동으로 대기열에서 지웁니다",
           Bind<&ProgramOptions::ChkAutoDelQueue>(),
           {OptionGroup::Program, 245, 42}},
    Option{"ChkHideOnBatch",
           "반복작업시 미리안봄",
           "일괄 변환저장시 결과물을 화면에 출력하지 않고 바로 저장하여 실행시간을 획기적으로 단축시킵니다.",
           Bind<&ProgramOptions::ChkHideOnBatch>(),
           {OptionGroup::Program, 245, 65}},
    Option{"ChkFastPreview",
           "대충 미리보기",
           "원본 및 변환결과를 앞부분 100kb만 보여줍니다. 내부적으로는 잘리지 않고 온전히 처리됩니다",
           Bind<&ProgramOptions::ChkFastPreview>(),
           {OptionGroup::Program, 8, 88}},
    Option{"ChkSmartReflow",
           "스마트 문단 인식",
           "문서 전체의 줄 길이, 빈 줄, 들여쓰기, 문장 끝을 분석해 문단을 찾습니다",
           Bind<&ReflowOptions::SmartReflow>(),
           {OptionGroup::Rules, 260, 0}},
    Option{
        "CmbSourceEncoding",
        "원본 인코딩",
        "원본 인코딩: BOM이 없는 파일을 읽는 방법입니다. 자동은 UTF-8로 올바른 글이면 UTF-8, 아니면 CP949로 읽습니다",
        Bind<&ProgramOptions::CmbSourceEncoding>(),
        {OptionGroup::Page, 11, 287, 88},
        kSourceEncodings},
    Option{
        "CmbResultEncoding",
        "결과 인코딩",
        "결과 인코딩: 저장할 때의 인코딩입니다. 자동은 UTF-8로 읽은 파일을 UTF-8로, 그 밖의 파일을 CP949로 저장합니다",
        Bind<&ProgramOptions::CmbResultEncoding>(),
        {OptionGroup::Page, 102, 287, 88},
        kResultEncodings},
    Option{"ChkTrashOriginal",
           "원본을 휴지통으로",
           "원본을 지울 때 바로 삭제하지 않고 휴지통으로 옮깁니다. 휴지통에서 되살릴 수 있습니다",
           Bind<&ProgramOptions::ChkTrashOriginal>(),
           {OptionGroup::Program, 260, 0}},
    // On the program group's upper edge, as its caption is.
    Option{"CmbResultFormat",
           "결과 형식",
           "결과 형식: Quick Save, 일괄 변환저장, 파일 이어붙이기가 만드는 파일입니다. EPUB은 찾은 챕터 제목으로 목차를 만든 전자책입니다",
           Bind<&ProgramOptions::CmbResultFormat>(),
           {OptionGroup::Page, 120, 151, 88},
           kResultFormats},
    Option{"ChkBookSmart",
           "전자책은 스마트 문단 인식",
           "전자책을 만들 때는 변환 규칙과 상관없이 스마트 문단 인식으로 문단을 찾고, 원문의 '·' 문자를 지우지 않습니다. TXT 결과는 변환 규칙대로입니다",
           Bind<&ProgramOptions::ChkBookSmart>(),
           {OptionGroup::Book, 8, 19}},
    Option{"ChkBookSiteLines",
           "사이트 문구 빼기",
           "연재분 여러 화를 합칠 때, 화마다 제목 앞이나 끝에 되풀이되는 사이트의 줄(배너, 날짜와 조회수, 저작권 안내, '다음 화에 계속')을 뺍니다",
           Bind<&ProgramOptions::ChkBookSiteLines>(),
           {OptionGroup::Book, 168, 19}},
    Option{"ChkBookNotes",
           "작가의 말 따로 두기",
           "화 끝의 작가의 말(후기, ps.)을 본문과 구분해 작게 싣고 목차에 넣지 않습니다",
           Bind<&ProgramOptions::ChkBookNotes>(),
           {OptionGroup::Book, 276, 19}},
    Option{"CmbBookVolumes",
           "권 나누기",
           "권 나누기: 긴 연재분을 여러 권의 전자책으로 나눕니다. 원본의 권·부 제목마다, 또는 정한 화 수마다 나누고, "
           "'제목 1권 (1-100화).epub'처럼 이름을 붙입니다",
           Bind<&ProgramOptions::CmbBookVolumes>(),
           {OptionGroup::Book, 8, 42, 120},
           kBookVolumes},
    Option{"ChkBookNotesOut",
           "작가의 말 빼기",
           "따로 둔 작가의 말을 전자책에 싣지 않습니다. '작가의 말 따로 두기'가 켜져 있을 때만 뺍니다",
           Bind<&ProgramOptions::ChkBookNotesOut>(),
           {OptionGroup::Book, 276, 44}},
};

inline constexpr std::size_t kOptionCount = kOptions.size();

// The entry of that key, or nullptr when there is none. Keys match exactly.
const Option* FindOption(std::string_view key);

// The entry's position in kOptions.
inline std::size_t IndexOf(const Option& option) { return static_cast<std::size_t>(&option - kOptions.data()); }

// The value the setting has when nothing changed it.
OptionValue DefaultValue(const Option& option);

} // namespace tessaline
