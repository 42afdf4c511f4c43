-- Rectangles named by other descriptions ({script, key, package} form).
second_cell = {16, 0, 32, 16}
