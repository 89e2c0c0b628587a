#!/usr/bin/env python3
"""Writes the shopping pictures whose real size a rule depends on.

Used as an asset folder (`--assets tests/assets/shopping` for the tour, a
search path for the shop tests); every other picture stays a placeholder.

ShoppingTopPanal2.png 1366x100: the shop's top bar. The checkout answers only
where the point lies in the bar's box and in the checkout rectangle
(808..928, 685..769); the bar slides down to y 768 - 50 after the first
purchase, so its box then covers the rectangle (a placeholder's never does).
GiftShop_Bg1.png, GiftShop_Bg2.png 1900x768: the gift shop's two pages, a
strip of 3800 that can be scrolled over its items and baskets (64-wide
placeholder pages make a strip narrower than the screen, which never
scrolls).
"""
import os, sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
from fixture_png import png, writer
write = writer(HERE)


write("ShoppingTopPanal2.png", png(1366, 100, [236, 112, 99, 255], 9))
write("GiftShop_Bg1.png", png(1900, 768, [250, 228, 196, 255], 9))
write("GiftShop_Bg2.png", png(1900, 768, [214, 234, 248, 255], 9))
