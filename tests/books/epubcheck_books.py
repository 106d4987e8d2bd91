#!/usr/bin/env python3
"""Makes a table of books with the converter and has epubcheck judge them: no error, no warning.

    epubcheck_books.py CONVERTER CHECKER.java

Exits 77 (skipped) where Java or epubcheck is missing."""
import os
import shutil
import subprocess
import sys
import tempfile

EPUBCHECK = "/usr/bin/epubcheck"
PROSE = "그는 문을 열고 나갔다. 바람이 차가웠고 거리는 조용했다."


def text(lines):
    return "".join(line + "\r\n\r\n" for line in lines)


def cp949(lines):
    return text(lines).encode("cp949")


def main():
    converter, checker = sys.argv[1], sys.argv[2]
    java = shutil.which("java")
    if not java or not os.path.exists(EPUBCHECK):
        print("SKIPPED: no Java or no epubcheck (apt-get install epubcheck default-jdk-headless)")
        return 77
    with tempfile.TemporaryDirectory() as tmp:
        def write(name, data):
            path = os.path.join(tmp, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(data)
            return path

        episodes = [line for n in range(1, 31) for line in (f"{n}화", PROSE, "* * *", PROSE)]
        many = [line for n in range(1, 3001) for line in (f"제{n}화", PROSE)]
        parts = [line for p in range(1, 4) for line in
                 [f"제{p}부 시작"] + [l for n in range(1, 4) for l in (f"{(p - 1) * 3 + n}화", PROSE)]]
        marked = ["프롤로그", PROSE, "1화 <시작> & \"끝\" 'a'", "그는 <b>굵게</b> & 말했다.", "2화 A&B", PROSE]
        beyond = ["1화 \U0001F600", "丂 \u4E02 \U00020000 이모지 \U0001F600 와 \u200B 폭 없는 공백.", "2화", PROSE]
        books = {
            "one-file": [write("소설 1-30화 완결 - 작가.txt", cp949(episodes))],
            "no-titles": [write("제목 없음.txt", cp949([PROSE] * 5000))],
            "three-thousand": [write("긴 소설.txt", cp949(many))],
            "parts": [write("[작가] 부가 있는 책.txt", cp949(parts))],
            "markup": [write("표시 <&> \"책\".txt", text(marked).encode("utf-8"))],
            "beyond-cp949": [write("넘는 글자.txt", text(beyond).encode("utf-8"))],
            "empty": [write("빈 파일.txt", b"")],
        }
        for n in (1, 2, 10):
            write(f"queue/연재 {n}화.txt", cp949([PROSE, PROSE]))
        write("queue/연재 11화.txt", cp949(["11화 - 재회", PROSE, "12화", PROSE]))
        made = []
        env = dict(os.environ, SOURCE_DATE_EPOCH="1700000000")
        for name, inputs in books.items():
            out = os.path.join(tmp, name + ".epub")
            subprocess.run([converter, "--smart", *inputs, "-o", out], check=True, env=env)
            made.append(out)
        # A serial split into volumes: at its parts, and by episodes.
        for flag, name in ((["--volumes", "parts"], "parts-split"), (["--volume-size", "1000"], "many-split")):
            source = books["parts" if name == "parts-split" else "three-thousand"][0]
            folder = os.path.join(tmp, name)
            os.makedirs(folder)
            subprocess.run([converter, *flag, source, "-o", os.path.join(folder, "책.epub")], check=True, env=env)
            volumes = sorted(os.path.join(folder, f) for f in os.listdir(folder))
            if len(volumes) != 3:
                print(f"{name}: expected 3 volumes, got {volumes}")
                return 1
            made += volumes
        out = os.path.join(tmp, "joined.epub")
        subprocess.run([converter, "--smart", "--join", "-r", os.path.join(tmp, "queue"), "-o", out], check=True, env=env)
        made.append(out)
        result = subprocess.run([java, "-cp", EPUBCHECK, checker, *made], capture_output=True, text=True)
        print(result.stdout + result.stderr)
        if "compiler" in result.stderr and result.returncode != 0 and "==" not in result.stdout:
            print("SKIPPED: this Java cannot run a source file (needs a JDK)")
            return 77
        return result.returncode


if __name__ == "__main__":
    sys.exit(main())
