#pragma once
// The program-behaviour settings, as a command reads them. Each field bears the name of its
// control, which is also its key in the settings file; the option table says which is which.
// The initialisers are the settings' defaults.

#include <string>

#include "textfile/TextEncoding.h"

namespace tessaline {

// What Quick Save, the batch and joining write: a text, or an e-book of its chapters.
enum class ResultFormat { Txt, Epub };

struct ProgramOptions {
    bool ChkAutoConvert = false;
    bool ChkAutoSave = false;
    bool ChkWordwrap = false;
    bool ChkFastPreview = true;
    bool ChkAutoOpen = true;
    bool ChkDelOriginal = true;
    bool ChkBackup = false;
    bool ChkTrashOriginal = true; // an original deleted goes to the desktop's trash
    std::string EdtFileHeader = "[#]";
    std::string EdtBackupFolder;
    bool ChkAutoDelQueue = true;
    bool ChkHideOnBatch = true;
    bool ChkFastOpen = true;
    EncodingChoice CmbSourceEncoding = EncodingChoice::Auto; // "원본 인코딩": files without a mark
    EncodingChoice CmbResultEncoding = EncodingChoice::Auto; // "결과 인코딩": saved results
    ResultFormat CmbResultFormat = ResultFormat::Txt; // "결과 형식"
    // How a book is made, whatever the conversion rules say of a text: for reading.
    bool ChkBookSmart = true; // its paragraphs found by the smart mode
    bool ChkBookSiteLines = true; // the site's lines around a serial's episodes left out
    bool ChkBookNotes = true; // authors' notes set apart, never chapters

    EncodingChoices Encodings() const { return {CmbSourceEncoding, CmbResultEncoding}; }
};

} // namespace tessaline
