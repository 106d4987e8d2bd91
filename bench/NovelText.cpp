#include "bench/NovelText.h"

#include <algorithm>
#include <string_view>

namespace tessaline::bench {
namespace {

// Own generator: std:: distributions differ between library versions, and the text must not.
class SplitMix64 {
public:
    explicit SplitMix64(std::uint64_t seed) : state_(seed) {}

    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // Modulo bias is irrelevant for text shapes.
    std::size_t Below(std::size_t n) { return static_cast<std::size_t>(Next() % n); }
    int Between(int low, int high) { return low + static_cast<int>(Below(static_cast<std::size_t>(high - low + 1))); }
    bool Percent(int p) { return Below(100) < static_cast<std::size_t>(p); }
    bool OneIn(std::size_t n) { return Below(n) == 0; }

    template <std::size_t N>
    std::string_view Pick(const std::string_view (&words)[N]) {
        return words[Below(N)];
    }

private:
    std::uint64_t state_;
};

// Word lists in CP949 (KS X 1001 Hangul, lead B0-C8, trail A1-FE); each checked with iconv.
constexpr std::string_view kSubjects[] = {
    "\xB1\xD7\xB4\xC2", // 그는
    "\xB1\xD7\xB3\xE0\xB4\xC2", // 그녀는
    "\xB3\xAA\xB4\xC2", // 나는
    "\xBF\xEC\xB8\xAE\xB4\xC2", // 우리는
    "\xBB\xE7\xB3\xBB\xB0\xA1", // 사내가
    "\xBC\xD2\xB3\xE2\xC0\xBA", // 소년은
    "\xBC\xD2\xB3\xE0\xB0\xA1", // 소녀가
    "\xB1\xE2\xBB\xE7\xB4\xC2", // 기사는
    "\xB8\xB6\xB9\xFD\xBB\xE7\xB0\xA1", // 마법사가
    "\xB3\xEB\xC0\xCE\xC0\xBA", // 노인은
    "\xBE\xC6\xC0\xCC\xB5\xE9\xC0\xCC", // 아이들이
    "\xBF\xD5\xC0\xDA\xB4\xC2", // 왕자는
    "\xB0\xF8\xC1\xD6\xB0\xA1", // 공주가
    "\xC7\xFC\xC0\xBA", // 형은
    "\xB4\xA9\xB3\xAA\xB4\xC2", // 누나는
    "\xBC\xB1\xBB\xFD\xB4\xD4\xC0\xBA", // 선생님은
    "\xB1\xD7\xB5\xE9\xC0\xBA", // 그들은
    "\xB8\xF0\xB5\xCE\xB0\xA1", // 모두가
    "\xC7\xCF\xB4\xC3\xC0\xCC", // 하늘이
    "\xB9\xD9\xB6\xF7\xC0\xCC", // 바람이
    "\xB0\xCB\xC0\xCC", // 검이
    "\xB8\xF1\xBC\xD2\xB8\xAE\xB0\xA1", // 목소리가
    "\xBD\xC3\xB0\xA3\xC0\xCC", // 시간이
    "\xB4\xAB\xB9\xB0\xC0\xCC", // 눈물이
    "\xBB\xF3\xB4\xEB\xB4\xC2", // 상대는
    "\xC1\xD6\xC0\xCE\xB0\xF8\xC0\xBA", // 주인공은
};
constexpr std::string_view kAdverbs[] = {
    "\xC3\xB5\xC3\xB5\xC8\xF7", // 천천히
    "\xB0\xA9\xC0\xDA\xB1\xE2", // 갑자기
    "\xB4\xD9\xBD\xC3", // 다시
    "\xC1\xB6\xBF\xEB\xC8\xF7", // 조용히
    "\xBE\xC6\xC1\xD6", // 아주
    "\xC1\xA4\xB8\xBB", // 정말
    "\xB1\xD7\xB6\xA7", // 그때
    "\xC0\xE1\xBD\xC3", // 잠시
    "\xC0\xCC\xB9\xCC", // 이미
    "\xB0\xE1\xB1\xB9", // 결국
    "\xB8\xB6\xC4\xA1", // 마치
    "\xB9\xAE\xB5\xE6", // 문득
    "\xB3\xA1\xB3\xBB", // 끝내
    "\xBE\xC6\xC1\xF7", // 아직
    "\xBF\xA9\xC0\xFC\xC8\xF7", // 여전히
    "\xB0\xA1\xB8\xB8\xC8\xF7", // 가만히
    "\xBB\xEC\xC2\xA6", // 살짝
    "\xB3\xCA\xB9\xAB", // 너무
    "\xB0\xF0", // 곧
    "\xC0\xCC\xC1\xA6", // 이제
    "\xBF\xC0\xB4\xC3\xC0\xBA", // 오늘은
    "\xBE\xEE\xC1\xA6", // 어제
    "\xC7\xD1\xC2\xFC", // 한참
    "\xB8\xD6\xB8\xAE", // 멀리
    "\xC7\xD4\xB2\xB2", // 함께
    "\xC8\xA5\xC0\xDA", // 혼자
    "\xBC\xAD\xB5\xD1\xB7\xAF", // 서둘러
    "\xB0\xDC\xBF\xEC", // 겨우
};
constexpr std::string_view kObjects[] = {
    "\xB0\xCB\xC0\xBB", // 검을
    "\xB9\xAE\xC0\xBB", // 문을
    "\xBC\xD5\xC0\xBB", // 손을
    "\xB4\xAB\xC0\xBB", // 눈을
    "\xB1\xE6\xC0\xBB", // 길을
    "\xB8\xB6\xC0\xBD\xC0\xBB", // 마음을
    "\xC0\xCC\xBE\xDF\xB1\xE2\xB8\xA6", // 이야기를
    "\xBC\xBA\xC0\xB8\xB7\xCE", // 성으로
    "\xBD\xA3\xBF\xA1\xBC\xAD", // 숲에서
    "\xB9\xE6 \xBE\xC8\xBF\xA1", // 방 안에
    "\xC3\xA2\xB9\xDB\xC0\xBB", // 창밖을
    "\xC7\xCF\xB4\xC3\xC0\xBB", // 하늘을
    "\xBE\xF3\xB1\xBC\xC0\xBB", // 얼굴을
    "\xB0\xED\xB0\xB3\xB8\xA6", // 고개를
    "\xC3\xA5\xC0\xBB", // 책을
    "\xC6\xED\xC1\xF6\xB8\xA6", // 편지를
    "\xB8\xB6\xC0\xBB\xB7\xCE", // 마을로
    "\xC1\xFD\xBF\xA1", // 집에
    "\xB9\xD9\xB4\xD9\xB8\xA6", // 바다를
    "\xBA\xD2\xBA\xFB\xC0\xCC", // 불빛이
    "\xB1\xD7\xB8\xB2\xC0\xDA\xB8\xA6", // 그림자를
    "\xB9\xDF\xB0\xC9\xC0\xBD\xC0\xBB", // 발걸음을
    "\xC0\xDA\xB8\xAE\xBF\xA1\xBC\xAD", // 자리에서
    "\xBB\xE7\xB6\xF7\xB5\xE9\xC0\xBB", // 사람들을
    "\xB8\xBB\xC0\xBB", // 말을
    "\xBC\xFB\xC0\xBB", // 숨을
    "\xB5\xEE\xC0\xBB", // 등을
    "\xC1\xD6\xB8\xD4\xC0\xBB", // 주먹을
    "\xB9\xB0\xC0\xBB", // 물을
    "\xB9\xE3\xC0\xBB", // 밤을
    "\xB1\xD7\xB0\xF7\xBF\xA1", // 그곳에
    "\xBE\xD5\xC0\xB8\xB7\xCE", // 앞으로
    "\xB5\xDA\xB8\xA6", // 뒤를
};
constexpr std::string_view kModifiers[] = {
    "\xC0\xDB\xC0\xBA", // 작은
    "\xC4\xBF\xB4\xD9\xB6\xF5", // 커다란
    "\xB3\xB0\xC0\xBA", // 낡은
    "\xC7\xCF\xBE\xE1", // 하얀
    "\xB0\xCB\xC0\xBA", // 검은
    "\xBA\xD3\xC0\xBA", // 붉은
    "\xC2\xF7\xB0\xA1\xBF\xEE", // 차가운
    "\xB5\xFB\xB6\xE6\xC7\xD1", // 따뜻한
    "\xC1\xB6\xBF\xEB\xC7\xD1", // 조용한
    "\xBF\xC0\xB7\xA1\xB5\xC8", // 오래된
    "\xB3\xB8\xBC\xB1", // 낯선
    "\xB1\xED\xC0\xBA", // 깊은
    "\xBE\xEE\xB5\xCE\xBF\xEE", // 어두운
    "\xC7\xAA\xB8\xA5", // 푸른
    "\xB1\xD7\xC0\xC7", // 그의
    "\xB3\xAA\xC0\xC7", // 나의
    "\xB8\xF0\xB5\xE7", // 모든
    "\xBE\xEE\xB4\xC0", // 어느
    "\xC0\xCC\xBB\xF3\xC7\xD1", // 이상한
    "\xBB\xF5\xB7\xCE\xBF\xEE", // 새로운
};
constexpr std::string_view kConnectors[] = {
    "\xB1\xD7\xB8\xAE\xB0\xED", // 그리고
    "\xC7\xCF\xC1\xF6\xB8\xB8", // 하지만
    "\xB1\xD7\xB7\xAF\xB3\xAA", // 그러나
    "\xB1\xD7\xB7\xA1\xBC\xAD", // 그래서
    "\xB1\xD7\xB7\xB1\xB5\xA5", // 그런데
    "\xB1\xD7\xB7\xAF\xC0\xDA", // 그러자
    "\xB1\xD7\xB7\xB8\xB0\xD4", // 그렇게
    "\xB1\xD7\xB7\xAF\xB4\xCF\xB1\xEE", // 그러니까
    "\xB9\xB0\xB7\xD0", // 물론
    "\xBE\xEE\xC2\xB7\xB5\xE7", // 어쨌든
};
constexpr std::string_view kNarrativeEnds[] = {
    "\xC7\xDF\xB4\xD9", // 했다
    "\xBA\xB8\xBE\xD2\xB4\xD9", // 보았다
    "\xB8\xBB\xC7\xDF\xB4\xD9", // 말했다
    "\xBF\xF4\xBE\xFA\xB4\xD9", // 웃었다
    "\xC0\xD6\xBE\xFA\xB4\xD9", // 있었다
    "\xBE\xF8\xBE\xFA\xB4\xD9", // 없었다
    "\xB5\xE9\xBE\xFA\xB4\xD9", // 들었다
    "\xB0\xC9\xBE\xFA\xB4\xD9", // 걸었다
    "\xB5\xB9\xBE\xC6\xBC\xB9\xB4\xD9", // 돌아섰다
    "\xB2\xF4\xB4\xF6\xBF\xB4\xB4\xD9", // 끄덕였다
    "\xB9\xD9\xB6\xF3\xBA\xC3\xB4\xD9", // 바라봤다
    "\xBB\xFD\xB0\xA2\xC7\xDF\xB4\xD9", // 생각했다
    "\xBF\xDC\xC3\xC6\xB4\xD9", // 외쳤다
    "\xB8\xD8\xC3\xE8\xB4\xD9", // 멈췄다
    "\xB6\xB3\xB7\xC8\xB4\xD9", // 떨렸다
    "\xBE\xCB\xBE\xD2\xB4\xD9", // 알았다
    "\xB1\xE2\xB4\xD9\xB7\xC8\xB4\xD9", // 기다렸다
    "\xBB\xE7\xB6\xF3\xC1\xB3\xB4\xD9", // 사라졌다
    "\xB4\xC0\xB2\xBC\xB4\xD9", // 느꼈다
    "\xC0\xE2\xBE\xD2\xB4\xD9", // 잡았다
    "\xBF\xAD\xBE\xFA\xB4\xD9", // 열었다
    "\xB4\xDD\xBE\xD2\xB4\xD9", // 닫았다
    "\xBF\xEF\xBE\xFA\xB4\xD9", // 울었다
    "\xB4\xDE\xB7\xC8\xB4\xD9", // 달렸다
    "\xB0\xCD\xC0\xCC\xB4\xD9", // 것이다
    "\xBB\xD3\xC0\xCC\xBE\xFA\xB4\xD9", // 뿐이었다
    "\xB0\xB0\xBE\xD2\xB4\xD9", // 같았다
    "\xB8\xF4\xB6\xFA\xB4\xD9", // 몰랐다
    "\xBA\xB8\xBF\xB4\xB4\xD9", // 보였다
};
constexpr std::string_view kSpeechWords[] = {
    "\xB3\xCA\xB4\xC2", // 너는
    "\xB4\xE7\xBD\xC5\xC0\xBA", // 당신은
    "\xC0\xFA\xB4\xC2", // 저는
    "\xB3\xBB\xB0\xA1", // 내가
    "\xBF\xEC\xB8\xAE", // 우리
    "\xC0\xCC\xB0\xC7", // 이건
    "\xB1\xD7\xB0\xC7", // 그건
    "\xBF\xA9\xB1\xE2\xBC\xAD", // 여기서
    "\xC1\xF6\xB1\xDD", // 지금
    "\xBB\xA1\xB8\xAE", // 빨리
    "\xC1\xA6\xB9\xDF", // 제발
    "\xBC\xB3\xB8\xB6", // 설마
    "\xC1\xA4\xB8\xBB", // 정말
    "\xBE\xC6\xB4\xCF", // 아니
    "\xC0\xC0", // 응
    "\xB3\xD7", // 네
    "\xBE\xEE\xBC\xAD", // 어서
    "\xC8\xA4\xBD\xC3", // 혹시
    "\xBF\xC0\xB4\xC3", // 오늘
    "\xB3\xBB\xC0\xCF", // 내일
    "\xB0\xB0\xC0\xCC", // 같이
    "\xC0\xFD\xB4\xEB", // 절대
    "\xB1\xD7\xB3\xC9", // 그냥
    "\xC1\xB6\xB1\xDD\xB8\xB8", // 조금만
};
constexpr std::string_view kSpeechEnds[] = {
    "\xC7\xD5\xB4\xCF\xB4\xD9", // 합니다
    "\xC7\xDF\xBE\xEE", // 했어
    "\xB0\xC5\xBE\xDF", // 거야
    "\xC0\xD4\xB4\xCF\xB1\xEE", // 입니까
    "\xC7\xCF\xBC\xBC\xBF\xE4", // 하세요
    "\xBE\xCB\xB0\xDA\xBE\xEE", // 알겠어
    "\xB9\xB9\xBE\xDF", // 뭐야
    "\xB1\xD7\xB7\xA1", // 그래
    "\xC1\xA4\xB8\xBB\xBF\xE4", // 정말요
    "\xB1\xA6\xC2\xFA\xBE\xC6", // 괜찮아
    "\xB0\xA1\xC0\xDA", // 가자
    "\xB8\xF4\xB6\xF3", // 몰라
    "\xBE\xC6\xB4\xCF\xBE\xDF", // 아니야
    "\xB9\xCC\xBE\xC8\xC7\xD8", // 미안해
    "\xB0\xED\xB8\xB6\xBF\xF6", // 고마워
    "\xB5\xC6\xBE\xEE", // 됐어
    "\xC0\xD6\xBE\xEE\xBF\xE4", // 있어요
    "\xBE\xF8\xBE\xEE", // 없어
    "\xB1\xE2\xB4\xD9\xB7\xC1", // 기다려
    "\xBE\xEE\xB5\xF0\xBE\xDF", // 어디야
};
constexpr std::string_view kBareNouns[] = {
    "\xB0\xCB", // 검
    "\xB9\xE6\xC6\xD0", // 방패
    "\xBA\xFB", // 빛
    "\xBE\xEE\xB5\xD2", // 어둠
    "\xB5\xBF", // 동
    "\xBC\xAD", // 서
    "\xB3\xB2", // 남
    "\xBA\xCF", // 북
    "\xBA\xBD", // 봄
    "\xB0\xA1\xC0\xBB", // 가을
    "\xB3\xB7", // 낮
    "\xB9\xE3", // 밤
    "\xBB\xEA", // 산
    "\xB0\xAD", // 강
    "\xB2\xDE", // 꿈
    "\xC7\xF6\xBD\xC7", // 현실
};
constexpr std::string_view kCounters[] = {
    "\xC0\xCF", // 일
    "\xB3\xE2", // 년
    "\xBD\xC3", // 시
    "\xB8\xED", // 명
    "\xB9\xF8", // 번
    "\xBB\xEC", // 살
    "\xB0\xB3", // 개
    "\xC3\xFE", // 층
    "\xBA\xD0", // 분
};
constexpr std::string_view kTimeWords[] = {
    "\xC8\xC4", // 후
    "\xC0\xFC", // 전
    "\xB5\xDA\xBF\xA1", // 뒤에
    "\xB5\xBF\xBE\xC8", // 동안
    "\xB8\xB8\xBF\xA1", // 만에
    "\xC2\xB0", // 째
    "\xB9\xAB\xB7\xC6", // 무렵
};

constexpr std::string_view kPrologue = "\xC7\xC1\xB7\xD1\xB7\xCE\xB1\xD7"; // 프롤로그
constexpr std::string_view kEpisodeSuffix = "\xC8\xAD"; // 화
constexpr std::string_view kChapterPrefix = "\xC1\xA6"; // 제
constexpr std::string_view kChapterSuffix = "\xC0\xE5"; // 장

constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kOpenQuote = "\xA1\xB0"; // “
constexpr std::string_view kCloseQuote = "\xA1\xB1"; // ”
constexpr std::string_view kMiddleDot = "\xA1\xA4"; // ·

struct Weighted {
    std::string_view Text;
    int Weight; // out of 100
};

constexpr Weighted kNarrativeStops[] = {
    {".", 80},  {"...", 6}, {"!", 4}, {"?", 4}, {"....", 2}, {"\xA1\xA4\xA1\xA4\xA1\xA4", 2}, // ···
    {"~~~", 1}, {"!!!", 1},
};
constexpr Weighted kSpeechStops[] = {
    {".", 30},   {"?", 20},   {"!", 20},
    {"...", 10}, {"!!!", 6},  {"??", 6},
    {"~~~", 4},  {"....", 2}, {"\xA1\xA4\xA1\xA4\xA1\xA4", 2}, // ···
};

template <std::size_t N>
std::string_view PickWeighted(SplitMix64& rng, const Weighted (&table)[N]) {
    int roll = static_cast<int>(rng.Below(100));
    for (const Weighted& entry : table) {
        if (roll < entry.Weight) return entry.Text;
        roll -= entry.Weight;
    }
    return table[0].Text;
}

// Appends words with single spaces between them, now and then a run of spaces.
class ProseWriter {
public:
    ProseWriter(SplitMix64& rng, std::string& text) : rng_(rng), text_(text) {}

    void Word(std::string_view word) {
        if (!atStart_) Gap();
        text_ += word;
        atStart_ = false;
    }
    // Glued to what precedes it: punctuation, quotes, indents.
    void Glue(std::string_view s) { text_ += s; }

private:
    void Gap() {
        if (rng_.OneIn(150)) text_.append(static_cast<std::size_t>(rng_.Between(2, 4)), ' ');
        else
            text_ += ' ';
    }

    SplitMix64& rng_;
    std::string& text_;
    bool atStart_ = true;
};

// "3일 후", "12년 전": puts a digit at the start of some sentences and lines.
void NumberPhrase(SplitMix64& rng, ProseWriter& w) {
    std::string word = std::to_string(rng.Between(1, rng.OneIn(4) ? 999 : 12));
    word += rng.Pick(kCounters);
    w.Word(word);
    w.Word(rng.Pick(kTimeWords));
}

// "빛·어둠"
void DottedPair(SplitMix64& rng, ProseWriter& w) {
    std::string word{rng.Pick(kBareNouns)};
    word += kMiddleDot;
    word += rng.Pick(kBareNouns);
    w.Word(word);
}

void NarrativeMiddle(SplitMix64& rng, ProseWriter& w) {
    switch (rng.Below(4)) {
    case 0:
        w.Word(rng.Pick(kAdverbs));
        break;
    case 1:
        w.Word(rng.Pick(kModifiers));
        w.Word(rng.Pick(kObjects));
        break;
    default:
        if (rng.OneIn(25)) DottedPair(rng, w);
        else
            w.Word(rng.Pick(kObjects));
        break;
    }
}

void NarrativeSentence(SplitMix64& rng, ProseWriter& w) {
    if (rng.OneIn(10)) NumberPhrase(rng, w);
    else if (rng.OneIn(5))
        w.Word(rng.Pick(kConnectors));
    w.Word(rng.Pick(kSubjects));
    for (int i = rng.Between(1, 5); i > 0; --i) NarrativeMiddle(rng, w);
    w.Word(rng.Pick(kNarrativeEnds));
    w.Glue(PickWeighted(rng, kNarrativeStops));
}

void SpeechSentence(SplitMix64& rng, ProseWriter& w) {
    for (int i = rng.Between(1, 4); i > 0; --i) w.Word(rng.OneIn(4) ? rng.Pick(kObjects) : rng.Pick(kSpeechWords));
    w.Word(rng.Pick(kSpeechEnds));
    w.Glue(PickWeighted(rng, kSpeechStops));
}

void MakeParagraph(SplitMix64& rng, std::string& paragraph) {
    paragraph.clear();
    ProseWriter w(rng, paragraph);
    if (rng.Percent(35)) {
        w.Glue(kOpenQuote);
        for (int i = rng.Between(1, 3); i > 0; --i) SpeechSentence(rng, w);
        w.Glue(kCloseQuote);
        return;
    }
    if (rng.Percent(40)) w.Glue(std::string(static_cast<std::size_t>(rng.Between(1, 4)), ' '));
    for (int i = rng.OneIn(6) ? 1 : rng.Between(2, 6); i > 0; --i) NarrativeSentence(rng, w);
}

// Byte offset `count` characters after `from` (or the end); a lead byte takes its trail along.
std::size_t AdvanceChars(std::string_view text, std::size_t from, int count) {
    std::size_t pos = from;
    for (; count > 0 && pos < text.size(); --count) {
        const auto b = static_cast<unsigned char>(text[pos]);
        pos += (b >= 0x81 && b <= 0xFE && pos + 1 < text.size()) ? 2 : 1;
    }
    return pos;
}

void EndLine(std::string& out) {
    out += kCrLf;
    out += kCrLf; // every line is followed by a blank one
}

// Most breaks fall at a space near the width, the rest exactly at it, even inside a word.
void AppendWrapped(SplitMix64& rng, std::string_view paragraph, std::string& out) {
    std::size_t pos = 0;
    while (pos < paragraph.size()) {
        const int width = rng.Between(20, 40);
        std::size_t end = AdvanceChars(paragraph, pos, width);
        std::size_t next = end;
        if (end < paragraph.size() && rng.Percent(70)) {
            const std::size_t earliest = AdvanceChars(paragraph, pos, 15);
            const std::size_t space = paragraph.rfind(' ', end);
            if (space != std::string_view::npos && space >= earliest) {
                next = space + 1;
                end = rng.OneIn(5) ? next : space; // sometimes the space stays at the line end
            }
        }
        out += paragraph.substr(pos, end - pos);
        EndLine(out);
        pos = next;
    }
}

std::string ChapterTitle(SplitMix64& rng, int chapter) {
    if (chapter == 0) return std::string{kPrologue};
    const std::string number = std::to_string(chapter);
    if (rng.Percent(70)) return number + std::string{kEpisodeSuffix};
    return std::string{kChapterPrefix} + " " + number + " " + std::string{kChapterSuffix};
}

// Two blank lines on each side; the line before already left one.
void AppendTitle(SplitMix64& rng, int chapter, std::string& out) {
    if (!out.empty()) out += kCrLf;
    out += ChapterTitle(rng, chapter);
    out += kCrLf;
    out += kCrLf;
    out += kCrLf;
}

void TruncateAtLineEnd(std::string& text, std::size_t bytes) {
    const std::size_t crlf = text.find(kCrLf, bytes >= 2 ? bytes - 2 : 0);
    if (crlf != std::string::npos) text.resize(crlf + kCrLf.size());
}

} // namespace

std::string MakeSerialisedNovel(std::size_t bytes, std::uint64_t seed) {
    std::string text;
    if (bytes == 0) return text;
    // Room for the last paragraph, so the text is never copied while growing.
    text.reserve(bytes + 8192);
    SplitMix64 rng(seed);
    std::string paragraph;
    int chapter = 0;
    int paragraphsLeft = 0;
    while (text.size() < bytes) {
        if (paragraphsLeft == 0) {
            AppendTitle(rng, chapter++, text);
            paragraphsLeft = rng.Between(30, 80);
        }
        MakeParagraph(rng, paragraph);
        AppendWrapped(rng, paragraph, text);
        --paragraphsLeft;
    }
    TruncateAtLineEnd(text, bytes);
    return text;
}

} // namespace tessaline::bench
