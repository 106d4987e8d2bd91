#!/usr/bin/env python3
"""Makes the one-file page: the page's style and script, and the worker (the engine's script
with the WebAssembly inside, then the worker's own code) as a string the page starts it from.
The Content-Security-Policy names the page's own script and style by their hashes, so nothing
else may run or load."""
import base64
import hashlib
import json
import pathlib
import sys


def digest(text):
    return "'sha256-" + base64.b64encode(hashlib.sha256(text.encode()).digest()).decode() + "'"


def main(page_dir, engine_js, output):
    page = pathlib.Path(page_dir)
    worker = pathlib.Path(engine_js).read_text() + "\n" + (page / "worker.js").read_text()
    # "</" would end the inline script; "<\/" is the same text to JavaScript.
    worker_literal = json.dumps(worker, ensure_ascii=False).replace("</", "<\\/")
    script = "\nconst kWorkerSource = " + worker_literal + ";\n" + (page / "page.js").read_text()
    style = "\n" + (page / "page.css").read_text()
    policy = ("default-src 'none'; script-src " + digest(script) + " 'wasm-unsafe-eval'; worker-src blob:; "
              "style-src " + digest(style) + "; base-uri 'none'; form-action 'none'")
    html = (page / "page.html").read_text()
    for mark, text in (("@POLICY@", policy), ("@STYLE@", style), ("@SCRIPT@", script)):
        if html.count(mark) != 1:
            sys.exit(f"page.html must hold {mark} once")
        html = html.replace(mark, text)
    pathlib.Path(output).write_text(html)


if __name__ == "__main__":
    main(*sys.argv[1:])
