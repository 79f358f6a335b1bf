#!/usr/bin/python3
"""The screenshot the AppStream record points to is the one in data/.

The record gives the picture's web address, width and height; software
centres lay out the page from them before the picture arrives.  The picture
is published from data/screenshots/ under the same name, that of the
version, so the size written in the record must be the committed file's.

    check_screenshot.py METAINFO SCREENSHOTS_DIR VERSION
"""

import sys
import xml.etree.ElementTree as ET
from pathlib import Path

from png_size import png_size

WEB_FOLDER = "https://seringue.example/screenshots/"
XML_LANG = "{http://www.w3.org/XML/1998/namespace}lang"


def main(metainfo, screenshots_dir, version):
    screenshots = ET.parse(metainfo).getroot().findall("screenshots/screenshot")
    if [s.get("type") for s in screenshots] != ["default"]:
        raise AssertionError("the record must hold one default screenshot")
    screenshot = screenshots[0]
    captions = {c.get(XML_LANG) for c in screenshot.findall("caption")}
    if captions != {None, "en"}:
        raise AssertionError(f"captions in {captions}, not French and English")
    image = screenshot.find("image")
    expected_url = f"{WEB_FOLDER}seringue-{version}.png"
    if image.text != expected_url:
        raise AssertionError(f"the image is {image.text}, not {expected_url}")
    png = Path(screenshots_dir) / f"seringue-{version}.png"
    size = png_size(png)
    described = (int(image.get("width")), int(image.get("height")))
    if described != size:
        raise AssertionError(f"the record says {described}, {png} is {size}")
    print(f"screenshot: {png.name}, {size[0]} x {size[1]}, as described")
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
