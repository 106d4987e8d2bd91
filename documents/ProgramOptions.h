#pragma once
// The program-behaviour settings. Each field bears the name of its control, which is also
// its key in the settings file. The window holds the live controls and hands a snapshot of
// their values to a command when it runs.

#include <array>
#include <string>
#include <string_view>

namespace tessaline {

struct ProgramOptions {
    bool ChkAutoConvert = false;
    bool ChkAutoSave = false;
    bool ChkWordwrap = false;
    bool ChkFastPreview = true;
    bool ChkAutoOpen = true;
    bool ChkDelOriginal = true;
    bool ChkBackup = false;
    std::string EdtFileHeader = "[#]";
    std::string EdtBackupFolder;
    bool ChkAutoDelQueue = true;
    bool ChkHideOnBatch = true;
    bool ChkFastOpen = true;
};

// The check boxes and text fields, by control name.
struct ProgramSwitch {
    std::string_view Control;
    bool ProgramOptions::*Field;
};
struct ProgramText {
    std::string_view Control;
    std::string ProgramOptions::*Field;
};

inline constexpr std::array<ProgramSwitch, 10> kProgramSwitches{{
    {"ChkAutoConvert", &ProgramOptions::ChkAutoConvert},
    {"ChkAutoSave", &ProgramOptions::ChkAutoSave},
    {"ChkWordwrap", &ProgramOptions::ChkWordwrap},
    {"ChkFastPreview", &ProgramOptions::ChkFastPreview},
    {"ChkAutoOpen", &ProgramOptions::ChkAutoOpen},
    {"ChkDelOriginal", &ProgramOptions::ChkDelOriginal},
    {"ChkBackup", &ProgramOptions::ChkBackup},
    {"ChkAutoDelQueue", &ProgramOptions::ChkAutoDelQueue},
    {"ChkHideOnBatch", &ProgramOptions::ChkHideOnBatch},
    {"ChkFastOpen", &ProgramOptions::ChkFastOpen},
}};

inline constexpr std::array<ProgramText, 2> kProgramTexts{{
    {"EdtFileHeader", &ProgramOptions::EdtFileHeader},
    {"EdtBackupFolder", &ProgramOptions::EdtBackupFolder},
}};

// Caption (or side-button caption) and tooltip of each program-option control.
struct OptionText {
    std::string_view Control;
    std::string_view Caption;
    std::string_view Tooltip;
};

inline constexpr std::array<OptionText, 12> kProgramOptionTexts{{
    {"ChkAutoConvert", "자동 변환", "대기열에 파일이 추가될 때 자동으로 변환합니다"},
    {"ChkAutoSave", "자동 저장", "변환이 완료되면 자동으로 Quick Save합니다"},
    {"ChkWordwrap", "워드랩 미리보기", "미리 볼 때 워드랩을 적용합니다"},
    {"ChkFastPreview", "대충 미리보기",
     "원본 및 변환결과를 앞부분 100kb만 보여줍니다. 내부적으로는 잘리지 않고 온전히 처리됩니다"},
    {"ChkAutoOpen", "바로 열기", "대기열에 한 파일만 추가된 경우 바로 엽니다."},
    {"ChkDelOriginal", "저장후 원본 삭제", "Quick Save시 원본을 삭제합니다"},
    {"ChkBackup", "원본 삭제시 백업", "Quick Save시 삭제하는 대신 백업 폴더로 이동시킵니다"},
    {"EdtFileHeader", "파일머릿글", "Quick Save시 파일명 앞에 붙는 문자를 설정합니다"},
    {"EdtBackupFolder", "백업폴더..", "원본 삭제시 백업 폴더를 지정합니다"},
    {"ChkAutoDelQueue", "대기열 자동정리", "일괄 변환저장시 완료된 파일을 자동으로 대기열에서 지웁니다"},
    {"ChkHideOnBatch", "반복작업시 미리안봄",
     "일괄 변환저장시 결과물을 화면에 출력하지 않고 바로 저장하여 실행시간을 획기적으로 단축시킵니다."},
    {"ChkFastOpen", "선택시 바로 열기", ""},
}};

} // namespace tessaline
