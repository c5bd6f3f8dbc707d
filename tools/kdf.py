"""Writes configuration files in exactly the form the game's own writer uses:
groups as 'name {', entries as 'name = value, value' (strings quoted, numbers
bare), a tab per level, entries before subgroups, a blank line after every
closing brace, line feeds only."""


def _value(v):
    if isinstance(v, str):
        for bad in '{}="':
            if bad in v:
                raise ValueError(f"value {v!r} may not hold {bad!r}")
        return f'"{v}"'
    if isinstance(v, float) and v.is_integer():
        v = int(v)
    return str(v)


class Group:
    def __init__(self, name):
        self.name = name
        self.entries = []
        self.groups = []

    def entry(self, name, *values):
        self.entries.append((name, values))
        return self

    def group(self, name):
        g = Group(name)
        self.groups.append(g)
        return g

    def text(self, indent=""):
        out = indent + self.name + " {\n"
        if not self.entries:
            out += "\n"
        for name, values in self.entries:
            out += indent + "\t" + name + " = " + ", ".join(_value(v) for v in values) + "\n"
        for g in self.groups:
            out += g.text(indent + "\t")
        return out + indent + "}\n\n"


def write(path, *groups):
    with open(path, "w", encoding="latin-1", newline="\n") as f:
        f.write("".join(g.text() for g in groups))
