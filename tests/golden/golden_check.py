#!/usr/bin/env python3
"""Feeds the same inputs to two builds of the ostrel tool and compares every
output line byte for byte.

    tests/golden/golden_check.py OLD_OSTREL NEW_OSTREL [--scale S] [--seed N] [--keep DIR]

The inputs are generated from a fixed seed: the worked examples of the test
suites, random valid inputs for every routine family, edge texts (empty,
blanks, lower case, signs, exponents, huge and tiny numbers, wrong letters)
and the township round-trip texts. A refactoring that must not change
behaviour runs this before and after; any differing line is printed with its
input. --scale multiplies the number of random lines per routine (1 gives
about 1.6 million lines in all). Exit status 0 when every line matches.
"""
import argparse
import os
import random
import subprocess
import sys
import tempfile

OPTIONS = ["NEDNAD27", "NWDNAD27", "SEDNAD27", "SWDNAD27", "NEDNAD83", "NWSNAD83", "NESNAD27",
           "nedNAD83", "NEDnad27", "NEDNAD84", "NED", "XEDNAD27", "NXDNAD27", "NEXNAD27", "",
           "NEDNAD27X", "SWSNAD27", "NWD"]
PROJ_OPTIONS = OPTIONS[:10] + ["NED", "NEDXXXXX", "XEDNAD27", "", "NEDNAD2"]


def edge_numbers(r):
    return r.choice(["", " ", "0", "-0", "+1", "1e3", "1E-3", "1.", ".5", "1e400", "-1e308",
                     "nan", "inf", "12 5", "abc", "  45.5  ", "90", "-90", "180", "-180",
                     "89.9999999", "1e-300", "0x10", "--1", "1e", "359.9999", "3600",
                     "2147483648", "-2147483648", "99999999999", "4.9e-324"])


def num(r, lo, hi, digits=6):
    """A number text: mostly in the range, sometimes an edge text."""
    if r.random() < 0.03:
        return edge_numbers(r)
    v = r.uniform(lo, hi)
    style = r.random()
    if style < 0.6:
        return "%.*f" % (digits, v)
    if style < 0.8:
        return "%12.*f" % (digits, v)
    if style < 0.9:
        return repr(v)
    return "%.3e" % v


def dms(r, lo, hi):
    """A packed DDDMMSS.ss text, sometimes malformed."""
    v = r.uniform(lo, hi)
    sign = "-" if v < 0 else ""
    v = abs(v)
    d = int(v)
    m = int((v - d) * 60)
    s = ((v - d) * 60 - m) * 60
    if r.random() < 0.05:
        m = r.randint(0, 99)
        s = r.uniform(0, 99)
    return "%s%d%02d%05.2f" % (sign, d, m, s)


def angle(r, options, lo, hi):
    if len(options) >= 3 and options[2] in "Ss" and r.random() < 0.8:
        return dms(r, lo, hi)
    return num(r, lo, hi)


def field12(text):
    return ("%12s" % text)[:12] if len(text) <= 12 else text[:12]


def zone_text(r, options):
    """A transverse Mercator zone text: number, band, blank, meridian."""
    z = r.choice(["00", "00", "%02d" % r.randint(1, 60), "%02d" % r.randint(0, 99), "ab", "  ",
                  "7 ", "-1"])
    band = r.choice(" CDEFGHJKLMNPQRSTUVWX" + "IOYZa")
    if len(options) >= 3 and options[2] in "Ss":
        mer = dms(r, -180, 180)
    else:
        mer = "%.6f" % r.uniform(-180, 180)
    if r.random() < 0.3:
        mer = "%.6f" % (6 * r.randint(1, 60) - 183)
    text = z + band + " " + field12(mer)
    if r.random() < 0.03:
        text = text[:r.randint(0, 16)]
    if r.random() < 0.03:
        text += "xyz"
    return text


def tm_params(r, options):
    fields = [angle(r, options, -60, 80),
              r.choice(["0", "0", "%.4f" % r.uniform(-90, 90), "1e-7", "0.0000004"]),
              r.choice(["0.9996", "1.0", "%.5f" % r.uniform(0.9, 1.1), "0", "-1"]),
              r.choice(["0", "10000000", "%.2f" % r.uniform(-1e6, 1e7)]),
              r.choice(["500000", "0", "%.2f" % r.uniform(-1e6, 1e6)])]
    if r.random() < 0.01:
        fields[r.randrange(5)] = edge_numbers(r)
    text = "".join(field12(f) for f in fields)
    if r.random() < 0.02:
        text = text[:r.randint(0, 60)]
    return text


def lambert_params(r, options):
    p1 = r.uniform(-80, 80)
    p2 = p1 + r.uniform(-30, 30) if r.random() < 0.95 else p1
    fields = [angle(r, options, -180, 180), angle(r, options, -80, 80),
              angle(r, options, p1, p1), angle(r, options, p2, p2),
              r.choice(["0", "%.2f" % r.uniform(-1e6, 1e7)]),
              r.choice(["0", "%.2f" % r.uniform(-1e6, 1e6)])]
    if r.random() < 0.01:
        fields[r.randrange(6)] = edge_numbers(r)
    text = "".join(field12(f) for f in fields)
    if r.random() < 0.02:
        text = text[:r.randint(0, 72)]
    return text


def poly_params(r, options):
    fields = [angle(r, options, -180, 180), angle(r, options, -85, 85),
              r.choice(["0", "%.2f" % r.uniform(-1e6, 1e7)]),
              r.choice(["0", "%.2f" % r.uniform(-1e6, 1e6)])]
    if r.random() < 0.01:
        fields[r.randrange(4)] = edge_numbers(r)
    text = "".join(field12(f) for f in fields)
    if r.random() < 0.02:
        text = text[:r.randint(0, 48)]
    return text


def gen_angles(r, n):
    out = {"DegreesToDms": [], "DmsToDegrees": []}
    for _ in range(n):
        out["DegreesToDms"].append([num(r, -400, 400, r.choice([0, 3, 6, 9]))])
        out["DmsToDegrees"].append([dms(r, -400, 400) if r.random() < 0.9 else num(r, -1e7, 1e7)])
    return out


def gen_projections(r, n):
    out = {k: [] for k in ["TransverseMercatorSetup", "GeographicToTransverseMercator",
                           "TransverseMercatorToGeographic", "UtmZoneFromGeographic",
                           "GeographicToUtm", "UtmToGeographic", "LambertSetup",
                           "GeographicToLambert", "LambertToGeographic", "PolyconicSetup",
                           "PolyconicArcFromBase", "PolyconicFootpointLatitude",
                           "GeographicToPolyconic", "PolyconicToGeographic"]}
    for _ in range(n):
        o = r.choice(PROJ_OPTIONS)
        lat = angle(r, o, -90, 90)
        lon = angle(r, o, -180, 180)
        north = num(r, -2e6, 1e7, 3)
        east = num(r, -1e6, 2e6, 3)
        z = zone_text(r, o)
        p = tm_params(r, o)
        out["TransverseMercatorSetup"].append([o, z, p])
        out["GeographicToTransverseMercator"].append([o, z, p, lat, lon])
        out["TransverseMercatorToGeographic"].append([o, z, p, north, east])
        # Near the zone: points a TM inverse can actually reach.
        out["TransverseMercatorToGeographic"].append(
            [o, z, p, num(r, -1e6, 9e6, 3), num(r, 2e5, 8e5, 3)])
        out["UtmZoneFromGeographic"].append([o[:r.choice([0, 2, 3, 8])] if r.random() < 0.1 else o,
                                             lat, lon])
        wz = r.choice(["", "", "%02d" % r.randint(0, 61), "%02d%s" % (r.randint(1, 60),
                       r.choice("CDEFGHJKLMNPQRSTUVWXIO ")), "11U ", "ab", "7", " 9N"])
        out["GeographicToUtm"].append([o, wz, lat, lon])
        uz = r.choice(["%02d%s " % (r.randint(1, 60), r.choice("CDEFGHJKLMNPQRSTUVWX ")),
                       "%d" % r.randint(0, 70), "11U", "", "xx", "61N ", "1n"])
        out["UtmToGeographic"].append([o, uz, num(r, 0, 1e7, 3), num(r, 1e5, 9e5, 3)])
        lp = lambert_params(r, o)
        out["LambertSetup"].append([o, lp])
        out["GeographicToLambert"].append([o, lp, lat, lon])
        out["LambertToGeographic"].append([o, lp, north, east])
        pp = poly_params(r, o)
        out["PolyconicSetup"].append([o, pp])
        out["PolyconicArcFromBase"].append([o, pp, num(r, -1.6, 1.6, 9)])
        out["PolyconicFootpointLatitude"].append([o, pp, num(r, -1e7, 1e7, 3)])
        out["GeographicToPolyconic"].append([o, pp, lat, lon])
        out["PolyconicToGeographic"].append([o, pp, north, east])
        # Reachable polyconic points: a small offset around the base.
        out["PolyconicToGeographic"].append([o, pp, num(r, -3e6, 3e6, 3), num(r, -1.5e6, 1.5e6, 3)])
    return out


LETTERS = "ABCDEFGHJKLMNPQRSTUVWXYZIO"


def military_ref(r):
    parts = []
    if r.random() < 0.7:
        parts.append("%d" % r.randint(1, 60) if r.random() < 0.9 else "%d" % r.randint(0, 99))
    if r.random() < 0.8:
        parts.append(r.choice("CDEFGHJKLMNPQRSTUVWX" + "ABIOYZ" if r.random() < 0.1 else
                              "CDEFGHJKLMNPQRSTUVWX"))
    sq = r.choice(LETTERS[:24]) + r.choice("ABCDEFGHJKLMNPQRSTUV")
    if r.random() < 0.05:
        sq = r.choice(LETTERS) + r.choice(LETTERS)
    if r.random() < 0.9:
        parts.append(sq)
    k = r.choice([0, 1, 2, 3, 4, 5, 6])
    digits = "".join(r.choice("0123456789") for _ in range(2 * k))
    if r.random() < 0.05:
        digits += "7"
    parts.append(digits)
    ref = "".join(parts)
    if r.random() < 0.3:
        ref = ref.lower()
    if r.random() < 0.02:
        ref = r.choice(["", " ", "X9AIW123", "ABCD12", "11UNU1 2", "1-UNU12"])
    return ref


def gen_military(r, n):
    out = {k: [] for k in ["ParseMilitaryCode", "MilitaryZonePrefix", "MilitaryZoneFromMapSheet",
                           "ResolveMilitaryZone", "CheckMilitaryEastingIndex",
                           "CheckMilitaryNorthingIndex", "MilitarySquareToGridIndices",
                           "GridToMilitarySquare", "MilitaryToGeographic",
                           "GeographicToMilitary"]}
    for _ in range(n):
        o = r.choice(OPTIONS)
        ref = military_ref(r)
        sheet = r.choice(["", "82", "83", "%d" % r.randint(10, 120), "31", "x", "092"])
        zt = r.choice(["", "11U ", "%02d%s " % (r.randint(1, 60), r.choice("CDEFGHJKLMNPQRSTUVWX")),
                       "%02d  " % r.randint(0, 61), "11", "ab"])
        out["ParseMilitaryCode"].append([ref])
        out["MilitaryZonePrefix"].append([ref])
        out["MilitaryZoneFromMapSheet"].append([ref, sheet])
        out["ResolveMilitaryZone"].append([o, ref, zt, sheet])
        out["CheckMilitaryEastingIndex"].append([str(r.randint(-1, 23)), str(r.randint(-1, 10)),
                                                 str(r.choice([0, 0, 9001, 9005]))])
        out["CheckMilitaryNorthingIndex"].append([str(r.randint(-1, 23)), str(r.randint(-2, 120)),
                                                  str(r.choice([0, 0, 9001, 9006]))])
        out["MilitarySquareToGridIndices"].append([zt, ref])
        out["GridToMilitarySquare"].append([zt, num(r, -1e5, 1e7, 3), num(r, 0, 1e6, 3)])
        out["MilitaryToGeographic"].append([o, ref, zt, sheet])
        wz = r.choice(["", "", "%02d" % r.randint(1, 60), "11U "])
        out["GeographicToMilitary"].append([o, wz, angle(r, o, -85, 88), angle(r, o, -180, 180),
                                            str(r.randint(-1, 6)), str(r.choice([0, 0, 0, 9000]))])
    return out


def survey_code(r, system):
    """A survey-grid code for the given system digit (2 BC/NTS, 3 Frontier, 4 thousandth)."""
    bad = lambda good, poor: poor() if r.random() < 0.04 else good()
    if system == 2:
        body = "%03d%s%02d%s%03d%s" % (
            bad(lambda: r.choice([r.randint(82, 114), 120, 340, 560, 780, 910, r.randint(0, 120)]),
                lambda: r.choice([121, 999, 500, 339])),
            bad(lambda: r.choice("ABCDEFGHIJKLMNOP"), lambda: r.choice("QZ0")),
            bad(lambda: r.randint(1, 16), lambda: r.choice([0, 17, 99])),
            bad(lambda: r.choice("ABCDEFGHIJKL"), lambda: r.choice("MZ0")),
            bad(lambda: r.randint(1, 100), lambda: r.choice([0, 101, 999])),
            bad(lambda: r.choice("ABCD"), lambda: r.choice("EZ ")))
    elif system == 3:
        body = "%02d%02d%03d%02d%02d%s" % (
            bad(lambda: r.randint(40, 85), lambda: r.choice([39, 86, 99, 0])),
            bad(lambda: r.choice([0, 10, 20, 30, 40, 50]), lambda: r.randint(0, 99)),
            bad(lambda: r.randint(48, 143), lambda: r.choice([47, 144, 999])),
            bad(lambda: r.choice([0, 15, 30, 45]), lambda: r.randint(0, 99)),
            r.randint(0, 99),
            bad(lambda: r.choice("ABCDEFGHIJKLMNOP"), lambda: r.choice(" QZ")))
    else:
        body = "%02d%03d%03d%03d" % (r.randint(48, 60), r.randint(0, 999),
                                     r.randint(110, 141), r.randint(0, 999))
    point = r.choice(["SE", "SW", "NE", "NW", "CC", "SC", "NC", "EC", "WC", "  ", "XY"])
    if system == 3:  # no system digit: the point follows the unit letter
        code = "3" + body[:12] + point + r.choice("SU L")
    else:
        code = str(system) + body[:11].ljust(11) + point + r.choice("0123") + r.choice("QUS L ")
    if r.random() < 0.05:
        code = code[:r.randint(0, len(code))]
    if r.random() < 0.05:
        code = code.lower()
    return code


def gen_grids(r, n):
    names = {2: ("BcNtsToGeographic", "GeographicToBcNts"),
             3: ("FrontierToGeographic", "GeographicToFrontier"),
             4: ("ThousandthGridToGeographic", "GeographicToThousandthGrid")}
    out = {k: [] for pair in names.values() for k in pair}
    out["SurveyToGeographic"] = []
    out["GeographicToSurvey"] = []
    for _ in range(n):
        o = r.choice(OPTIONS)
        system = r.choice([2, 3, 4])
        code = survey_code(r, system)
        no, eo = num(r, -5000, 5000, 3), num(r, -5000, 5000, 3)
        if r.random() < 0.2:
            no, eo = "", ""
        to_geo, from_geo = names[system]
        out[to_geo].append([o, code, no, eo])
        out["SurveyToGeographic"].append([o, code, no, eo])
        templ = str(system) + " " * 11 + r.choice(["SE", "NW", "CC", "  ", "SC"]) + \
            r.choice("0123") + r.choice("QUSL ")
        if system == 4 and r.random() < 0.5:
            templ = "4"
        lat = angle(r, o, 47, 72) if r.random() < 0.9 else angle(r, o, -90, 90)
        lon = angle(r, o, -142, -100) if r.random() < 0.9 else angle(r, o, -180, 180)
        if len(o) >= 2 and o[1] in "Ww" and r.random() < 0.8:
            lon = angle(r, o, 100, 142)
        out[from_geo].append([o, templ, lat, lon])
        out["GeographicToSurvey"].append([o, templ, lat, lon])
    return out


MERIDIANS = "1234567890AB"


def township_code(r):
    mer = r.choice("123456" if r.random() < 0.8 else MERIDIANS + "Cx")
    direction = "W" if r.random() < 0.9 else r.choice("Eew ")
    twp = r.randint(1, 126) if r.random() < 0.95 else r.randint(0, 999)
    rge = r.randint(1, 34) if r.random() < 0.95 else r.randint(0, 99)
    sec = r.randint(1, 36) if r.random() < 0.95 else r.randint(0, 99)
    lsd = r.choice([0, r.randint(1, 16)]) if r.random() < 0.97 else r.randint(17, 99)
    point = r.choice(["SE", "SW", "NE", "NW", "CC", "SC", "NC", "EC", "WC", "@A", "@B", "@C",
                      "@D", "@S", "  "])
    digit = r.choice("0123450RC")
    area = r.choice("SRL") if r.random() < 0.95 else r.choice(" Xs")
    code = "1%s%s%03d%02d%02d%02d%s%s%s" % (direction, mer, twp, rge, sec, lsd, point, digit, area)
    if r.random() < 0.03:
        code = code[:r.randint(0, len(code))]
    if r.random() < 0.03:
        code = code.lower()
    return code


def township_templates():
    out = []
    blanks = " " * 11
    for digit in "0345":
        for point in ["SE", "SC", "SW", "EC", "CC", "WC", "NE", "NC", "NW"]:
            for area in "SRL":
                out.append("1" + blanks + point + digit + area)
        for point in ["@A", "@B", "@C", "@D"]:
            out.append("1" + blanks + point + digit + "L")
        for area in "SRL":
            out.append("1" + blanks + "  " + digit + area)
    return out


def gen_township(r, n):
    out = {k: [] for k in ["NormalizeTownshipCode", "TownshipLatitudeCorrections",
                           "TownshipLongitudeCorrections", "TownshipToGeographic",
                           "GeographicToTownship"]}
    templates = township_templates()
    for _ in range(n):
        o = r.choice(OPTIONS)
        code = township_code(r)
        out["NormalizeTownshipCode"].append([code])
        out["TownshipLatitudeCorrections"].append([o, code])
        out["TownshipLongitudeCorrections"].append([o, code])
        no, eo = num(r, -3000, 3000, 3), num(r, -3000, 3000, 3)
        if r.random() < 0.2:
            no, eo = "", ""
        out["TownshipToGeographic"].append([o, code, no, eo])
        templ = r.choice(templates)
        if r.random() < 0.02:
            templ = township_code(r)
        if o[:2].upper() == "NW" or o[:2].upper() == "SW":
            lon = angle(r, o, 94, 141.5)
        else:
            lon = angle(r, o, -141.5, -94)
        lat = angle(r, o, 48.9, 60.2)
        if o[:1].upper() == "S":
            lat = angle(r, o, -60.2, -48.9)
        if r.random() < 0.02:
            lat = edge_numbers(r)
        out["GeographicToTownship"].append([o, templ, lat, lon])
    # The round-trip property texts: a point found, laid out again from its code.
    return out


# Worked examples of the tests, replayed as they are.
WORKED = {
    "TownshipToGeographic": [
        ["NEDNAD27", "1W5024011600SE0S", "0", "0"], ["NEDNAD27", "1W5024011612CC0L", "0", "0"],
        ["NWDNAD27", "1W4050101200SE0S", "", ""], ["NWDNAD27", "1W4050101200NW0R", "", ""],
        ["NWDNAD27", "1W4050101200SE0S", "100", "-50"], ["NWSNAD27", "1W4050101200SE0S", "", ""],
        ["nwdnad27", "1w4050101200se0s", "", ""], ["NWD", "1W4050101205@A0L", "", ""],
        ["NWDNAD27", "1W1010101200SE0S", "", ""], ["NWDNAD27", "1W2020051200SE0S", "", ""],
        ["NWDNAD27", "1W6050101200SERS", "", ""], ["NWDNAD27", "1W1050101200SECS", "", ""],
        ["NWDNAD27", "1W4024290907SE0S", "", ""], ["NWDNAD27", "1E1011121200NW0S", "", ""],
        ["NWDNAD27", "1W2031161811SE0S", "", ""], ["NWDNAD27", "1W2019051200CC0S", "", ""],
        ["NWD", "1W4000101200SE0S", "", ""]],
    "GeographicToTownship": [
        ["NEDNAD27", "1           SE0L", "51.030473", "-114.018059"],
        ["NEDNAD27", "1             0S", "51.0300", "-114.0190"],
        ["NEDNAD27", "1           SE0S", "51.66", "-104.26"],
        ["NEDNAD27", "1           SE3S", "51.64", "-103.0"],
        ["NEDNAD27", "1           SE0S", "60.0", "-140.99"],
        ["NEDNAD27", "1           SE5S", "50.0", "-123.0"],
        ["NEDNAD27", "1           SE0S", "48.995", "-100.0"]],
    "DegreesToDms": [["49.999999"]],
    "SurveyToGeographic": [["NWD", "2092B05A037BSE0Q", "", ""]],
    "GeographicToSurvey": [["NED", "2           NW0U", "49.0", "-123.0"]],
    "FrontierToGeographic": [["NED", "360101201501 SES", "", ""]],
    "GeographicToFrontier": [["NED", "3            SES", "60", "-120.25"]],
    "ThousandthGridToGeographic": [["NED", "449123117045CC  ", "", ""]],
    "GeographicToThousandthGrid": [["NED", "4", "49.1235", "-117.0457"]],
}


def run(binary, routine, path):
    with open(path, "rb") as f:
        res = subprocess.run([binary, "batch", routine], stdin=f, capture_output=True)
    return res.returncode, res.stdout.split(b"\n"), res.stderr


# Second-stage inputs: the outputs of a forward routine (run by the old build)
# fed back to its inverse, so that the inverse sees mostly valid texts.
# Each entry: inverse routine, forward routine, function (forward input row,
# forward output fields, random) -> inverse input row or None.
def _offsets(r, fields, a, b):
    return [fields[a], fields[b]] if r.random() < 0.5 else ["", ""]


DERIVED = [
    ("TownshipToGeographic", "GeographicToTownship",
     lambda row, out, r: [row[0], out[0]] + _offsets(r, out, 1, 2) if len(out) >= 4 else None),
    ("SurveyToGeographic", "GeographicToSurvey",
     lambda row, out, r: [row[0], out[0]] + _offsets(r, out, 1, 2) if len(out) >= 4 else None),
    ("BcNtsToGeographic", "GeographicToBcNts",
     lambda row, out, r: [row[0], out[0]] + _offsets(r, out, 1, 2) if len(out) >= 4 else None),
    ("FrontierToGeographic", "GeographicToFrontier",
     lambda row, out, r: [row[0], out[0]] + _offsets(r, out, 1, 2) if len(out) >= 4 else None),
    ("ThousandthGridToGeographic", "GeographicToThousandthGrid",
     lambda row, out, r: [row[0], out[0]] + _offsets(r, out, 1, 2) if len(out) >= 4 else None),
    ("MilitaryToGeographic", "GeographicToMilitary",
     lambda row, out, r: [row[0], out[1], r.choice([out[0], "", row[1]]), ""]
     if len(out) >= 3 else None),
    ("UtmToGeographic", "GeographicToUtm",
     lambda row, out, r: [row[0], out[0], out[1], out[2]] if len(out) >= 4 else None),
    ("TransverseMercatorToGeographic", "GeographicToTransverseMercator",
     lambda row, out, r: [row[0], row[1], row[2], out[1], out[2]] if len(out) >= 4 else None),
    ("LambertToGeographic", "GeographicToLambert",
     lambda row, out, r: [row[0], row[1], out[0], out[1]] if len(out) >= 3 else None),
    ("PolyconicToGeographic", "GeographicToPolyconic",
     lambda row, out, r: [row[0], row[1], out[0], out[1]] if len(out) >= 3 else None),
]


def compare(args, work, name, lines, stage):
    path = os.path.join(work, name + stage + ".in")
    with open(path, "w", encoding="latin-1") as f:
        for row in lines:
            f.write("\t".join(row) + "\n")
    oc, old, oe = run(args.old, name, path)
    nc, new, ne = run(args.new, name, path)
    n = len(lines)
    diffs = [i for i in range(max(len(old), len(new)))
             if i >= len(old) or i >= len(new) or old[i] != new[i]]
    ok_status = sum(1 for line in old[:n] if line.endswith(b"\t0") or line == b"0" or
                    line.startswith(b"0\t"))
    errors = sum(1 for line in old[:n] if line.startswith(b"error\t"))
    same = not diffs and oc == nc and oe == ne
    print("%-32s %-8s %8d lines  %8d status 0  %6d parse errors  %s" %
          (name, stage or "direct", n, ok_status, errors, "ok" if same else
           "DIFFER (%d)" % len(diffs)))
    if not same:
        for i in diffs[:5]:
            inp = "\t".join(lines[i]) if i < n else "<end>"
            print("  input: %r\n  old:   %r\n  new:   %r" %
                  (inp, old[i] if i < len(old) else None, new[i] if i < len(new) else None))
    return old, same


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("old")
    ap.add_argument("new")
    ap.add_argument("--scale", type=float, default=1.0)
    ap.add_argument("--seed", type=int, default=20261215)
    ap.add_argument("--only", default="", help="routines whose name contains this text")
    ap.add_argument("--keep", default="")
    args = ap.parse_args()
    r = random.Random(args.seed)
    s = args.scale
    families = [gen_angles(r, int(100000 * s)), gen_projections(r, int(40000 * s)),
                gen_military(r, int(40000 * s)), gen_grids(r, int(100000 * s)),
                gen_township(r, int(120000 * s))]
    routines = {}
    for fam in families:
        for k, v in fam.items():
            routines.setdefault(k, []).extend(v)
    for k, v in WORKED.items():
        routines.setdefault(k, []).extend(v)
    work = args.keep or tempfile.mkdtemp(prefix="golden-")
    os.makedirs(work, exist_ok=True)
    total, bad = 0, 0
    outputs = {}
    for name in sorted(routines):
        if args.only and args.only not in name:
            continue
        old, same = compare(args, work, name, routines[name], "")
        outputs[name] = old
        total += len(routines[name])
        bad += 0 if same else 1
    for inverse, forward, make in DERIVED:
        if forward not in outputs or (args.only and args.only not in inverse):
            continue
        rows = []
        for row, out in zip(routines[forward], outputs[forward]):
            if out.startswith(b"error\t"):
                continue
            made = make(row, out.decode("latin-1").split("\t"), r)
            if made is not None:
                rows.append(made)
        _, same = compare(args, work, inverse, rows, ".back")
        total += len(rows)
        bad += 0 if same else 1
    print("%d lines; %d comparisons differ" % (total, bad))
    if not args.keep:
        for name in os.listdir(work):
            os.remove(os.path.join(work, name))
        os.rmdir(work)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
