#!/usr/bin/env python3
"""Writes the pictures of the tours that run with an asset folder of their own.

food04_mohanthal/Mohanthal/MT_Dish.png 160x160 light grey: the mohanthal's
dish, found only through the game's "Mohanthal" sub-folder; bigger than the
64 x 64 placeholder, so a finger that takes it off its middle finds it only
when the picture was found.
"""
import os, sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
from fixture_png import png, writer
write = writer(HERE)


write("food04_mohanthal/Mohanthal/MT_Dish.png", png(160, 160, [220, 220, 220, 255]))
