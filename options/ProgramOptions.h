#pragma once
// The program-behaviour settings, as a command reads them. Each field bears the name of its
// control, which is also its key in the settings file; the option table says which is which.
// The initialisers are the settings' defaults.

#include <cstddef>
#include <string>

#include "textfile/TextEncoding.h"

namespace tessaline {

// What Quick Save, the batch and joining write: a text, or an e-book of its chapters.
enum class ResultFormat { Txt, Epub };

// How a serial's book is split: not at all, at its volumes or parts (권, 부), or every so many
// episodes.
enum class BookVolumes { One, Parts, Of50, Of100, Of200, Of500 };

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
    bool ChkBookNotesOut = false; // the notes set apart left out of the book
    BookVolumes CmbBookVolumes = BookVolumes::One; // "권 나누기"

    EncodingChoices Encodings() const { return {CmbSourceEncoding, CmbResultEncoding}; }
    bool VolumesByParts() const { return CmbBookVolumes == BookVolumes::Parts; }
    // Episodes a book where a serial is split by their count; 0 where it is not.
    std::size_t EpisodesPerVolume() const {
        switch (CmbBookVolumes) {
        case BookVolumes::Of50: return 50;
        case BookVolumes::Of100: return 100;
        case BookVolumes::Of200: return 200;
        case BookVolumes::Of500: return 500;
        default: return 0;
        }
    }
};

} // namespace tessaline
