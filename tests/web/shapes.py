"""Whether two pictures of the game show the same main shapes: both are cut into cells of
8 × 8 pixels, a cell with enough ink is "dark", and the share of dark cells of each that
has a dark cell at most one cell away in the other is their overlap (1: the same drawing;
small shifts of a line and an animation's few pixels barely count)."""
from PIL import Image

CELL = 8
INK = 230  # a cell's mean grey below this has a line through it (white paper is 255)
SAME = 0.9  # the overlap from which two pictures count as the same moment


def dark_cells(picture):
    grey = picture.convert("L")
    size = (grey.width // CELL, grey.height // CELL)
    small = grey.crop((0, 0, size[0] * CELL, size[1] * CELL)).reduce(CELL)
    return {(x, y) for y in range(size[1]) for x in range(size[0]) if small.getpixel((x, y)) < INK}


def near(cell, cells):
    x, y = cell
    return any((x + dx, y + dy) in cells for dx in (-1, 0, 1) for dy in (-1, 0, 1))


def overlap(a, b):
    if a.size != b.size:
        raise ValueError(f"pictures of different sizes: {a.size} and {b.size}")
    cells_a, cells_b = dark_cells(a), dark_cells(b)
    if not cells_a or not cells_b:
        return 0.0  # a blank picture matches nothing
    matched = sum(near(c, cells_b) for c in cells_a) + sum(near(c, cells_a) for c in cells_b)
    return matched / (len(cells_a) + len(cells_b))
