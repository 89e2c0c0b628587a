#!/usr/bin/env python3
"""Writes the pictures and particle definitions the drawable tests read.

frame_a.png 4x4 red, frame_b.png 8x4 green, frame_c.png 2x2 blue: animation
frames (different sizes, so a frame change shows in the content size).
dot.png 4x4 white: the particle texture of steady.plist.
steady.plist: gravity emitter, 20 particles living 2 s (10 per second),
emitting for 1 s. orbit.plist: radius emitter, forever, with the texture
embedded (gzip + base64).
"""
import base64, gzip, os, sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
from fixture_png import png, writer
write = writer(HERE)


def plist(entries):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
             '<plist version="1.0">', "<dict>"]
    for key, value in entries:
        if isinstance(value, str):
            lines.append(f"    <key>{key}</key><string>{value}</string>")
        else:
            lines.append(f"    <key>{key}</key><real>{value}</real>")
    lines += ["</dict>", "</plist>", ""]
    return "\n".join(lines).encode()


write("frame_a.png", png(4, 4, [255, 0, 0, 255]))
write("frame_b.png", png(8, 4, [0, 255, 0, 255]))
write("frame_c.png", png(2, 2, [0, 0, 255, 255]))
dot = png(4, 4, [255, 255, 255, 255])
write("dot.png", dot)

common = [
    ("startColorRed", 1), ("startColorGreen", 0.5), ("startColorBlue", 0.25), ("startColorAlpha", 1),
    ("finishColorRed", 0), ("finishColorGreen", 0), ("finishColorBlue", 1), ("finishColorAlpha", 0),
    ("startParticleSize", 10), ("startParticleSizeVariance", 0),
    ("finishParticleSize", 30), ("finishParticleSizeVariance", 0),
    ("rotationStart", 0), ("rotationEnd", 90),
]
write("steady.plist", plist(common + [
    ("emitterType", 0), ("maxParticles", 20), ("particleLifespan", 2), ("particleLifespanVariance", 0),
    ("duration", 1), ("angle", 90), ("angleVariance", 0), ("speed", 100), ("speedVariance", 0),
    ("gravityx", 0), ("gravityy", -50), ("sourcePositionx", 300), ("sourcePositiony", 200),
    ("sourcePositionVariancex", 0), ("sourcePositionVariancey", 0), ("positionType", 0),
    ("blendFuncSource", 770), ("blendFuncDestination", 1), ("textureFileName", "dot.png"),
]))
write("orbit.plist", plist(common + [
    ("emitterType", 1), ("maxParticles", 30), ("particleLifespan", 1), ("particleLifespanVariance", 0),
    ("duration", -1), ("angle", 0), ("angleVariance", 0), ("maxRadius", 100), ("maxRadiusVariance", 0),
    ("minRadius", 0), ("minRadiusVariance", 0), ("rotatePerSecond", 90), ("rotatePerSecondVariance", 0),
    ("positionType", 2), ("blendFuncSource", 1), ("blendFuncDestination", 771),
    ("textureFileName", "not-shipped.png"),
    ("textureImageData", base64.b64encode(gzip.compress(dot, mtime=0)).decode()),
]))
