#!/usr/bin/env python3
"""How well a converted serial gives its paragraphs back, one decision per line break.

  python3 tools/layout_score.py REF SOURCE OUTPUT
      REF: UTF-8, one paragraph a line; SOURCE, OUTPUT: CP949. Prints the counts and rates.

Every line break of SOURCE between two lines with text (blank lines between do not count) is one
decision: the converter kept it (OUTPUT has a line break there) or joined it. Against the
paragraphs of REF:
  precision = kept breaks that end a paragraph / kept breaks
  recall    = paragraph ends kept / paragraph ends at a line break of SOURCE
  exact     = paragraphs that come back whole: kept at both ends, joined inside
  spacing   = joined breaks whose spacing differs from REF's (a space inside a word, or a space
              between words lost) / joined breaks that are no paragraph end

The texts are lined up on their "ink": every character but spaces, tabs, line breaks, the
ideographic space and the middle dot (which the converter may turn into a space or put at a
join), with a run of one of . ~ ! ? counted as one (the converter may shorten such runs). Any
other difference in the ink means the converter changed the text: an error.
"""

import bisect
import sys

BLANKS = " \t\u3000\u00b7"
SHORTENED = ".~!?"


class TextChanged(Exception):
    pass


def _lines(text):
    lines = text.replace("\r\n", "\n").split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    return lines


def _ink(lines):
    """-> (ink, starts, spaced): the ink of the lines in order; the ink offsets at which a line
    with text starts after an earlier one; the ink offsets that follow a blank within a line."""
    ink, starts, spaced = [], [], set()
    for line in lines:
        first, gap = True, False
        for ch in line:
            if ch in BLANKS:
                gap = not first
                continue
            if ch in SHORTENED and ink and ink[-1] == ch:
                continue
            if first and ink:
                starts.append(len(ink))
            elif gap:
                spaced.add(len(ink))
            first, gap = False, False
            ink.append(ch)
    return "".join(ink), starts, spaced


def score(ref, source, output):
    """ref: the paragraphs (str); source, output: the texts (str). -> (counts, None)."""
    rink, ends, rspaced = _ink(ref)
    sink, gaps, _ = _ink(_lines(source))
    oink, kept, ospaced = _ink(_lines(output))
    for name, other in (("source", sink), ("output", oink)):
        if other != rink:
            at = next((i for i, (a, b) in enumerate(zip(rink, other)) if a != b), min(len(rink), len(other)))
            raise TextChanged("%s differs from the paragraphs at %d: %r / %r" %
                              (name, at, rink[max(0, at - 10):at + 10], other[max(0, at - 10):at + 10]))
    ends, kept = set(ends), set(kept)
    c = dict(tp=0, fp=0, fn=0, tn=0, space_errors=0)
    for gap in gaps:
        truth, keep = gap in ends, gap in kept
        c[("tp" if keep else "fn") if truth else ("fp" if keep else "tn")] += 1
        if not truth and not keep and (gap in rspaced) != (gap in ospaced):
            c["space_errors"] += 1
    bounds = [0] + sorted(ends) + [len(rink)]
    kept_sorted = sorted(kept)
    c["paragraphs"] = len(bounds) - 1
    c["exact"] = 0
    for begin, end in zip(bounds, bounds[1:]):
        whole = (begin == 0 or begin in kept) and (end == len(rink) or end in kept)
        inside = bisect.bisect_right(kept_sorted, begin) < bisect.bisect_left(kept_sorted, end)
        c["exact"] += whole and not inside
    return c, None


def rates(c):
    """-> (precision, recall, exact, spacing) of counts; 1.0 where nothing was counted."""
    def share(part, whole):
        return part / whole if whole else 1.0
    return (share(c["tp"], c["tp"] + c["fp"]), share(c["tp"], c["tp"] + c["fn"]),
            share(c["exact"], c["paragraphs"]), share(c["space_errors"], c["tn"]))


def main(argv):
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    with open(argv[0], encoding="utf-8") as f:
        ref = [line.rstrip("\n") for line in f if line.strip()]
    source, output = (open(p, "rb").read().decode("cp949", "replace") for p in argv[1:])
    c, _ = score(ref, source, output)
    print(c)
    print("precision %.4f recall %.4f exact %.4f spacing errors %.4f" % rates(c))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
