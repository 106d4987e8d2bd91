// Reading any bytes as a document and writing it back: a file read in pieces gives what its whole
// bytes decode to, a document text ends every line with CR LF, and a text read whole comes back
// the same from every form it can be written in without a "?". The same bytes as a file name show
// as a text that gives them back.

#include <fuzzer/FuzzedDataProvider.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "Check.h"
#include "system/AppError.h"
#include "textfile/DocumentFile.h"
#include "textfile/ShownNames.h"

namespace {

using namespace tessaline;

bool SameFacts(const TextFacts& a, const TextFacts& b) {
    return a.Encoding == b.Encoding && a.HadMark == b.HadMark && a.LfBreaks == b.LfBreaks &&
           a.BytesAfterZero == b.BytesAfterZero && a.InvalidSequences == b.InvalidSequences && a.Unplaced == b.Unplaced;
}

// The file's bytes read through a file name, as a file on disk is, without touching the disk.
DocumentRead ReadAsFile(const std::string& bytes, EncodingChoice choice, PrivateCharacters& characters) {
    const int fd = ::memfd_create("fuzz-text", MFD_CLOEXEC);
    FUZZ_CHECK(fd >= 0);
    for (std::size_t at = 0; at < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + at, bytes.size() - at);
        FUZZ_CHECK(n > 0);
        at += static_cast<std::size_t>(n);
    }
    DocumentRead read = ReadDocumentFile("/proc/self/fd/" + std::to_string(fd), choice, characters);
    ::close(fd);
    return read;
}

bool StartsWithMark(std::string_view bytes) {
    return bytes.starts_with("\xEF\xBB\xBF") || bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const auto choice = static_cast<EncodingChoice>(in.ConsumeIntegralInRange<int>(0, 2));
    // Now and then past the reader's piece size, so that breaks and characters fall across pieces.
    const bool large = in.ConsumeIntegralInRange<int>(0, 63) == 0;
    std::string bytes = in.ConsumeRemainingBytesAsString();
    if (large && !bytes.empty()) {
        const std::string unit = bytes;
        while (bytes.size() < 600 * 1024) bytes += unit;
    }

    PrivateCharacters characters;
    const DocumentRead whole = DecodeDocumentText(bytes, choice, characters);
    const std::string& text = whole.Text;
    FUZZ_CHECK(text.empty() || text.ends_with("\r\n"));
    FUZZ_CHECK(text.find('\0') == std::string::npos);

    PrivateCharacters streamedCharacters;
    const DocumentRead streamed = ReadAsFile(bytes, choice, streamedCharacters);
    FUZZ_CHECK(streamed.Text == text);
    FUZZ_CHECK(SameFacts(streamed.Facts, whole.Facts));

    const std::string shown = DocumentTextToUtf8(text, characters);
    const OutputForm forms[] = {
        {TextEncoding::Cp949, false, false}, {TextEncoding::Utf8, false, false},
        {TextEncoding::Utf8, true, false},   {TextEncoding::Utf8, false, true},
        ChooseOutputForm(whole.Facts, EncodingChoice::Auto),
    };
    for (const OutputForm& form : forms) {
        const EncodedText written = EncodeDocumentText(text, characters, form);
        if (!whole.Facts.ReadWhole() || written.Replaced != 0) continue;
        const bool cp949 = form.Encoding == TextEncoding::Cp949;
        // Written without a mark, a text that opens with the bytes of one (a CP949 text's first
        // characters, or U+FEFF left by a doubled mark) reads as marked.
        if (!form.Mark && StartsWithMark(written.Bytes)) continue;
        PrivateCharacters again;
        const DocumentRead reread =
            DecodeDocumentText(written.Bytes, cp949 ? EncodingChoice::Cp949 : EncodingChoice::Utf8, again);
        FUZZ_CHECK(reread.Facts.ReadWhole());
        FUZZ_CHECK(DocumentTextToUtf8(reread.Text, again) == shown);
    }

    const std::string name = bytes.substr(0, 4096);
    FUZZ_CHECK(NameOfShown(ShownName(name)) == name);
    const std::string joined = PrefixedName("[합침]", name);
    FUZZ_CHECK(NameOfShown(ShownName(joined)) == joined);
    return 0;
}
