#!/usr/bin/env python3
"""Serials in the layouts readers meet, made from generated Korean prose, and a check of how
well a converter gives their paragraphs back.

  python3 tools/layout_samples.py --out-dir DIR [--seed K]
      writes DIR/LAYOUT.wN.txt (CP949, CR LF) and DIR/LAYOUT.wN.ref.txt (UTF-8, one paragraph
      a line) for every layout and width
  python3 tools/layout_samples.py --check [--scorer SCORE.py] [--floors FILE] [--save-floors FILE]
                                  [--seed K] [--jobs N] -- CONVERTER ARGS...
      converts every sample (CONVERTER ARGS... IN -o OUT) and prints precision, recall, exact
      paragraphs and spacing errors per layout, scored by tools/layout_score.py or the scorer
      given; texts that are not serialised (lists, code, one paragraph a line) must keep every
      line break. With --floors, a layout whose figures fall below its line in FILE fails the
      check; --save-floors writes today's figures in that form.

The prose is the generator's own: sentences drawn from small word lists, with dialogue, titles
("1화", "제3장", "3.", symbol lines) and a few Latin words, digits and ambiguous-width marks.
"""

import argparse
import concurrent.futures
import importlib.util
import math
import os
import random
import shutil
import subprocess
import sys
import tempfile
import unicodedata

SUBJECTS = ["그는", "그녀는", "나는", "민수는", "지영이는", "할머니는", "선생님은", "아이들은", "사내는",
            "우리는", "주인 여자는", "동생은", "낯선 남자가", "그 노인은"]
PLACES = ["골목 끝에서", "창가에서", "부엌에서", "기차역 앞에서", "시장 한복판에서", "언덕 위에서", "빗속에서",
          "낡은 책상 앞에서", "버스 정류장에서", "PC방 구석에서", "3층 복도에서", "강가 둑길에서"]
OBJECTS = ["편지를", "우산을", "낡은 사진을", "찻잔을", "지도를", "열쇠를", "공책을", "손수건을", "휴대폰을",
           "봉투를", "라디오를", "꽃다발을"]
VERBS = ["내려놓았다", "바라보았다", "꺼내 들었다", "한참 들여다보았다", "조용히 접었다", "천천히 쓰다듬었다",
         "움켜쥐었다", "도로 집어넣었다", "멀리 던져 버렸다", "가방에 챙겼다"]
LEADS = ["문을 열고", "잠시 망설이다가", "숨을 고르고 나서", "아무 말도 하지 않은 채", "고개를 들자",
         "해가 지기 전에", "오후 3시 15분쯤", "비가 그치자", "누군가 부르는 소리에"]
ADVERBS = ["오랫동안", "문득", "다시", "가만히", "괜히", "끝내", "무심코", "서둘러"]
THOUGHTS = ["무엇인가 잘못되었다는 생각이 들었다", "그날의 일이 자꾸만 떠올랐다",
            "아무도 그 사실을 알지 못했다", "바람이 차갑게 불어왔다", "멀리서 개 짖는 소리가 들렸다",
            "시간은 생각보다 빨리 흘러갔다", "마음 한구석이 묘하게 가라앉았다", "창밖은 이미 어두워져 있었다"]
LINES = ["어디 가는 거야?", "조금만 더 기다려 줘.", "그건 내 잘못이 아니야.", "벌써 밤이 깊었네요.",
         "정말 그렇게 생각해요?", "괜찮아, 다 지나갈 거야.", "누구세요?", "이제 그만 돌아가자.",
         "거짓말하지 마!", "그래서…… 어떻게 됐는데?", "내일 KTX로 올라갈게요.", "밥은 먹었니?"]
SAYS = ["그가 낮게 말했다.", "그녀가 웃으며 대답했다.", "아이가 물었다.", "노인이 중얼거렸다.",
        "누군가 소리쳤다."]
NOTICE = "[작가의 말] 오늘도 읽어 주셔서 감사합니다. 다음 화는 금요일 밤 10시에 올라옵니다."
TITLES = ["1화", "제3장", "3.", "* * *", "◆◇◆", "프롤로그", "제12화 다시 만난 날", "2. 겨울"]


def sentence(rng):
    kind = rng.random()
    if kind < 0.35:
        return "%s %s %s %s %s." % (rng.choice(LEADS), rng.choice(SUBJECTS), rng.choice(PLACES),
                                    rng.choice(OBJECTS), rng.choice(VERBS))
    if kind < 0.6:
        return "%s %s %s." % (rng.choice(SUBJECTS), rng.choice(ADVERBS), rng.choice(OBJECTS) + " " + rng.choice(VERBS))
    if kind < 0.8:
        return "%s %s." % (rng.choice(ADVERBS), rng.choice(THOUGHTS))
    if kind < 0.9:
        return "%s, %s %s %s?" % (rng.choice(["왜일까", "어째서", "정말로"]), rng.choice(SUBJECTS),
                                  rng.choice(OBJECTS), "가져왔을까")
    return "%s %s %s!" % (rng.choice(SUBJECTS), rng.choice(PLACES), "크게 웃었다")


def paragraphs(rng, count, prose="plain"):
    """prose: plain; bare (sentences end without a full stop, as some serials write them);
    talk (mostly short lines of dialogue)."""
    out = [rng.choice(TITLES[:2])]
    talk = 0.7 if prose == "talk" else 0.3
    if prose == "notes":   # a long notice left unwrapped now and then
        count -= 3
    for _ in range(count):
        r = rng.random()
        if r < 0.04:
            out.append(rng.choice(TITLES))
        elif prose == "bare" and r < 0.4:
            out.append(" ".join(sentence(rng)[:-1] for _ in range(rng.randint(1, 4))))
        elif r < talk:
            line = "“%s”" % rng.choice(LINES)
            if rng.random() < 0.4:
                line += " " + rng.choice(SAYS)
            out.append(line)
        elif r < 0.4:
            out.append(sentence(rng))
        else:
            out.append(" ".join(sentence(rng) for _ in range(rng.randint(2, 6))))
    if prose == "notes":
        for k in range(3):
            out.insert(rng.randint(1, len(out)), NOTICE + " " + " ".join(sentence(rng) for _ in range(3)))
    return out


def width_of(ch, measure):
    if measure == "chars":
        return 1
    if measure == "bytes":
        return len(ch.encode("cp949"))
    if measure == "ems":
        return advance_of(ch)
    return 2 if unicodedata.east_asian_width(ch) in ("W", "F") else 1


# A proportional font's advances in em, other than the kit's own table: typographic quotes and
# the ellipsis narrow, as Korean fonts draw them.
def advance_of(ch):
    if ch == " ":
        return 0.28
    if ch.isdigit():
        return 0.58
    if ch.isascii() and ch.isalpha():
        return 0.52
    if ch in ".,:;!?'\"()":
        return 0.27
    if ch in "“”‘’…·":
        return 0.4
    return 1.0


def hard_wrap(par, n, measure):
    lines, cur, w = [], "", 0
    for ch in par:
        cw = width_of(ch, measure)
        if cur and w + cw > n:   # a wide character that does not fit goes to the next line
            lines.append(cur)
            cur, w = "", 0
        cur += ch
        w += cw
    if cur:
        lines.append(cur)
    return lines


def word_wrap(par, n, measure):
    lines, cur = [], ""
    size = lambda s: sum(width_of(c, measure) for c in s)
    for word in par.split(" "):
        while size(word) > n:
            if cur:
                lines.append(cur)
                cur = ""
            cut = hard_wrap(word, n, measure)[0]
            lines.append(cut)
            word = word[len(cut):]
        if not word:
            continue
        if not cur:
            cur = word
        elif size(cur) + 1 + size(word) <= n:
            cur += " " + word
        else:
            lines.append(cur)
            cur = word
    if cur:
        lines.append(cur)
    return lines


def sentences_of(par):
    out, cur = [], ""
    for i, ch in enumerate(par):
        cur += ch
        if ch in ".?!" and (i + 1 == len(par) or par[i + 1] == " ") and "“" not in cur[cur.rfind("”") + 1:]:
            out.append(cur.strip())
            cur = ""
    if cur.strip():
        out.append(cur.strip())
    return out


# name: (wrap, measure, mark[, prose]); wrap in hard/word/sentence/none, or proportional (at N em
# of a proportional font), passages (hard, the width changing every 3-12 paragraphs between N-5 and
# N+5), paragraphs (hard, every paragraph at its own width between N-3 and N+3); mark in blank/
# blankrun/indent2/indent-in-width/ideographic/none, or two-widths (nothing structural; the second
# half wrapped half as wide again).
LAYOUTS = {
    "proportional-blank": ("proportional", None, "blank"),
    "proportional-none": ("proportional", None, "none"),
    "chars-widths-by-passage": ("passages", "chars", "none"),
    "chars-widths-by-passage-blank": ("passages", "chars", "blank"),
    "chars-widths-by-paragraph-blank": ("paragraphs", "chars", "blank"),
    "chars-none-notes": ("hard", "chars", "none", "notes"),
    "chars-two-widths": ("hard", "chars", "two-widths"),
    "chars-none-bare": ("hard", "chars", "none", "bare"),
    "chars-none-talk": ("hard", "chars", "none", "talk"),
    "columns-blankrun-talk": ("hard", "columns", "blankrun", "talk"),
    "bytes-ideographic": ("hard", "bytes", "ideographic"),
    "word-blankrun": ("word", "chars", "blankrun"),
    "word-bytes-none-talk": ("word", "bytes", "none", "talk"),
    "chars-blank": ("hard", "chars", "blank"),
    "chars-none": ("hard", "chars", "none"),
    "chars-blankrun": ("hard", "chars", "blankrun"),
    "chars-indent": ("hard", "chars", "indent2"),
    "chars-indent-in-width": ("hard", "chars", "indent-in-width"),
    "columns-none": ("hard", "columns", "none"),
    "columns-ideographic": ("hard", "columns", "ideographic"),
    "bytes-none": ("hard", "bytes", "none"),
    "bytes-blank": ("hard", "bytes", "blank"),
    "word-none": ("word", "chars", "none"),
    "word-columns-blank": ("word", "columns", "blank"),
    "word-indent": ("word", "chars", "indent2"),
    "sentence-blank": ("sentence", None, "blank"),
    "sentence-indent": ("sentence", None, "indent2"),
}
WIDTHS = [15, 22, 30, 45, 60]
UNCHANGED = ["paragraph-a-line", "paragraph-a-line-blank", "list", "code"]


def serialise(pars, wrap, measure, mark, n, rng=None):
    out = []
    width, left = n, 0
    for i, par in enumerate(pars):
        if wrap == "passages" and left == 0:
            width, left = max(10, rng.randint(n - 5, n + 5)), rng.randint(3, 12)
        if wrap == "paragraphs":
            width = max(10, rng.randint(n - 3, n + 3))
        left -= 1
        if i > 0 and mark == "blank":
            out.append("")
        if i > 0 and mark == "blankrun":
            out.append("")
        indent = {"indent2": "  ", "indent-in-width": "  ", "ideographic": "\u3000"}.get(mark, "")
        if wrap == "sentence":
            lines = sentences_of(par)
        elif par.startswith(NOTICE):
            lines = [par]
        elif wrap == "proportional":
            lines = hard_wrap(par, n, "ems")
        elif wrap in ("passages", "paragraphs"):
            lines = hard_wrap(par, width, measure)
        elif mark == "indent-in-width":
            lines = [l for l in (hard_wrap(indent + par, n, measure))]
            lines[0] = lines[0][len(indent):]
        else:
            lines = (hard_wrap if wrap == "hard" else word_wrap)(par, n, measure)
        for j, line in enumerate(lines):
            out.append((indent if j == 0 else "") + line)
            if mark == "blankrun":
                out.append("")
    return "\r\n".join(out) + "\r\n"


def unchanged_text(name, rng):
    if name == "list":
        return "\r\n".join(["장보기 목록", "- 사과 세 개", "- 우유 한 통", "- 두부", "",
                            "1. 은행 들르기", "2. 우체국에서 소포 찾기", "3. 세탁소"]) + "\r\n"
    if name == "code":
        return "\r\n".join(["int main() {", "    int 합계 = 0;", "    for (int i = 0; i < 10; ++i)",
                            "        합계 += i;", "    return 합계;", "}"]) + "\r\n"
    pars = [p for p in paragraphs(rng, 12)]
    sep = "\r\n\r\n" if name.endswith("blank") else "\r\n"
    return sep.join(pars) + "\r\n"


def make_all(seed):
    """-> list of (name, cp949 bytes, reference paragraphs or None for must-stay-unchanged)."""
    cases = []
    for name, (wrap, measure, mark, *prose) in LAYOUTS.items():
        widths = [None] if wrap == "sentence" else WIDTHS
        for n in widths:
            rng = random.Random("%s:%s:%s" % (seed, name, n))
            pars = paragraphs(rng, 60, *prose)
            if mark == "two-widths":  # episodes wrapped at different widths, joined into one file
                half = len(pars) // 2
                text = (serialise(pars[:half], wrap, measure, "none", n) +
                        serialise(pars[half:], wrap, measure, "none", n * 3 // 2))
            else:
                text = serialise(pars, wrap, measure, mark, n, random.Random("%s:%s:%s:widths" % (seed, name, n)))
            cases.append(("%s.w%s" % (name, n or 0), text.encode("cp949"), pars))
    for name in UNCHANGED:
        rng = random.Random("%s:%s" % (seed, name))
        cases.append((name, unchanged_text(name, rng).encode("cp949"), None))
    return cases


def load_scorer(path):
    found = importlib.util.spec_from_file_location("score", path)
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module


def read_floors(path):
    """-> {layout: (precision, recall, exact, spacing errors at most)}"""
    floors = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            words = line.split("#", 1)[0].split()
            if words:
                floors[words[0]] = tuple(float(w) for w in words[1:5])
    return floors


def write_floors(path, figures):
    with open(path, "w", encoding="utf-8") as f:
        f.write("# The smart mode's figures on tools/layout_samples.py's layouts (all widths, seed 1) that the\n"
                "# check holds it to: precision, recall and exact paragraphs at least, spacing errors at most.\n"
                "# Raise a floor when a change lifts its layout; a change that lowers one must say why.\n")
        f.write("# layout precision recall exact spacing\n")
        for layout, (p, r, x, sp) in figures.items():
            f.write("%s %.4f %.4f %.4f %.4f\n" % (layout, math.floor(p * 1e4) / 1e4, math.floor(r * 1e4) / 1e4,
                                                  math.floor(x * 1e4) / 1e4, math.ceil(sp * 1e4) / 1e4))


def convert_all(cases, cmd, jobs):
    """Converts every case in a fresh folder: -> [(name, data, ref, output text or an error)]."""
    tmp = tempfile.mkdtemp(prefix="layout-samples-")

    def one(case):
        name, data, ref = case
        src = os.path.join(tmp, name + ".txt")
        dst = os.path.join(tmp, name + ".out.txt")
        with open(src, "wb") as f:
            f.write(data)
        proc = subprocess.run(cmd + [src, "-o", dst], capture_output=True)
        if proc.returncode != 0:
            return name, data, ref, RuntimeError(proc.stderr.decode(errors="replace")[-200:])
        with open(dst, "rb") as f:
            return name, data, ref, f.read().decode("cp949", "replace")

    try:
        with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
            return list(pool.map(one, cases))
    finally:
        shutil.rmtree(tmp, ignore_errors=True)


def check(cases, scorer, cmd, floors=None, save_floors=None, jobs=2):
    print("| layout | precision | recall | exact | spacing errors |")
    print("|---|---|---|---|---|")
    totals = {}
    failed = 0
    for name, data, ref, out in convert_all(cases, cmd, jobs):
        if isinstance(out, Exception):
            print("| %s | failed: %s |" % (name, out))
            failed += 1
            continue
        if ref is None:
            want = [l.strip() for l in data.decode("cp949").split("\r\n") if l.strip()]
            got = [l.strip() for l in out.replace("\r\n", "\n").split("\n") if l.strip()]
            ok = want == got
            failed += not ok
            print("| %s | %s |" % (name, "line breaks kept" if ok else "CHANGED"))
            continue
        try:
            c, _ = scorer.score(ref, data.decode("cp949"), out)
        except Exception as e:  # the converter changed the text
            print("| %s | failed: %s |" % (name, e))
            failed += 1
            continue
        p, r, x = scorer.rates(c)[:3]
        sp = c["space_errors"] / c["tn"] if c["tn"] else 0.0
        print("| %s | %.4f | %.4f | %.4f | %.4f |" % (name, p, r, x, sp))
        layout = name.rsplit(".", 1)[0]
        acc = totals.setdefault(layout, dict(tp=0, fp=0, fn=0, tn=0, space_errors=0, exact=0, paragraphs=0))
        for k in acc:
            acc[k] += c[k]
    print()
    print("| layout, all widths | precision | recall | exact | spacing errors |")
    print("|---|---|---|---|---|")
    worst = [1.0, 1.0, 1.0, 0.0]
    figures = {}
    for layout, c in totals.items():
        p, r, x = scorer.rates(c)[:3]
        sp = c["space_errors"] / c["tn"] if c["tn"] else 0.0
        figures[layout] = (p, r, x, sp)
        worst = [min(worst[0], p), min(worst[1], r), min(worst[2], x), max(worst[3], sp)]
        print("| %s | %.4f | %.4f | %.4f | %.4f |" % (layout, p, r, x, sp))
    print("worst layout: precision %.4f recall %.4f exact %.4f spacing errors %.4f; %d unchanged texts changed or "
          "conversions failed" % (*worst, failed))
    below = 0
    for layout, floor in (floors or {}).items():
        got = figures.get(layout)
        if got is None:
            print("below its floor: %s: no figures" % layout)
            below += 1
            continue
        names = ("precision", "recall", "exact", "spacing errors")
        for i, (value, bound) in enumerate(zip(got, floor)):
            if (value > bound + 5e-5) if i == 3 else (value < bound - 5e-5):
                print("below its floor: %s %s %.4f (floor %.4f)" % (layout, names[i], value, bound))
                below += 1
    if save_floors:
        write_floors(save_floors, figures)
    return 0 if failed == 0 and below == 0 else 1


def main(argv=None):
    argv = sys.argv[1:] if argv is None else argv
    cmd = []
    if "--" in argv:
        cut = argv.index("--")
        argv, cmd = argv[:cut], argv[cut + 1:]
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--out-dir")
    ap.add_argument("--check", action="store_true")
    ap.add_argument("--scorer", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "layout_score.py"),
                    help="the paragraph scorer to use with --check (default: layout_score.py beside this file)")
    ap.add_argument("--floors", help="with --check: fail when a layout falls below its figures in this file")
    ap.add_argument("--save-floors", help="with --check: write the figures to this file as floors")
    ap.add_argument("--jobs", type=int, default=2, help="conversions at once")
    args = ap.parse_args(argv)
    cases = make_all(args.seed)
    if args.out_dir:
        os.makedirs(args.out_dir, exist_ok=True)
        for name, data, ref in cases:
            with open(os.path.join(args.out_dir, name + ".txt"), "wb") as f:
                f.write(data)
            if ref is not None:
                with open(os.path.join(args.out_dir, name + ".ref.txt"), "w", encoding="utf-8") as f:
                    f.write("".join(p + "\n" for p in ref))
    if args.check:
        if not cmd:
            ap.error("--check needs a converter after --")
        floors = read_floors(args.floors) if args.floors else None
        return check(cases, load_scorer(args.scorer), cmd, floors, args.save_floors, args.jobs)
    return 0


if __name__ == "__main__":
    sys.exit(main())
