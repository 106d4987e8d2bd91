#!/usr/bin/env python3
"""Makes the page: the page's style and script, and the worker (the engine's script with the
WebAssembly inside, then the worker's own code) as a string the page starts it from.
The Content-Security-Policy names the page's own script and style by their hashes, so nothing
else may run or load.
  make_page.py PAGE_DIR ENGINE_JS ONE_FILE_HTML SITE_DIR ICON_192 ICON_512
ONE_FILE_HTML is the page alone, which opens from a disk as well as from a server; SITE_DIR the
same page as an app to install from a server: index.html, its manifest, its service worker and
icons."""
import base64
import hashlib
import json
import pathlib
import shutil
import sys


def digest(text):
    return "'sha256-" + base64.b64encode(hashlib.sha256(text.encode()).digest()).decode() + "'"


def page_html(page, script, style, app):
    # The app's page may also read its manifest and icons and start its service worker, from
    # where it was served.
    policy = ("default-src 'none'; script-src " + digest(script) + " 'wasm-unsafe-eval'; "
              "worker-src blob:" + (" 'self'" if app else "") + "; style-src " + digest(style) + "; " +
              ("manifest-src 'self'; img-src 'self'; " if app else "") + "base-uri 'none'; form-action 'none'")
    links = '<link rel="manifest" href="manifest.webmanifest">\n<link rel="icon" href="icon-192.png">\n' if app else ""
    html = (page / "page.html").read_text()
    for mark, text in (("@POLICY@", policy), ("@APP@", links), ("@STYLE@", style), ("@SCRIPT@", script)):
        if html.count(mark) != 1:
            sys.exit(f"page.html must hold {mark} once")
        html = html.replace(mark, text)
    return html


def main(page_dir, engine_js, output, site_dir, icon192, icon512):
    page = pathlib.Path(page_dir)
    worker = pathlib.Path(engine_js).read_text() + "\n" + (page / "worker.js").read_text()
    # "</" would end the inline script; "<\/" is the same text to JavaScript.
    worker_literal = json.dumps(worker, ensure_ascii=False).replace("</", "<\\/")
    script = "\nconst kWorkerSource = " + worker_literal + ";\n" + (page / "page.js").read_text()
    style = "\n" + (page / "page.css").read_text()
    pathlib.Path(output).write_text(page_html(page, script, style, False))

    site = pathlib.Path(site_dir)
    site.mkdir(parents=True, exist_ok=True)
    (site / "index.html").write_text(page_html(page, script, style, True))
    shutil.copyfile(page / "manifest.webmanifest", site / "manifest.webmanifest")
    shutil.copyfile(icon192, site / "icon-192.png")
    shutil.copyfile(icon512, site / "icon-512.png")
    files = ["index.html", "manifest.webmanifest", "icon-192.png", "icon-512.png"]
    # A new build is a new cache: the worker's own text changes with what it keeps.
    version = hashlib.sha256(b"".join((site / name).read_bytes() for name in files)).hexdigest()[:16]
    worker_text = (page / "sw.js").read_text().replace("@VERSION@", version)
    (site / "sw.js").write_text(worker_text.replace("@FILES@", json.dumps(["./"] + files)))


if __name__ == "__main__":
    main(*sys.argv[1:])
