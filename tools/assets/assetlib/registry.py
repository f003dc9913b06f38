"""Registry of drawing functions: art modules in resources/art register one function per image name."""
import importlib.util
import os
import sys

ART = {}


def art(*names):
    """Decorator: @art("p9-10.png") def draw(cv, row): ... ; cv is a Canvas of the row's w x h box."""
    def deco(fn):
        for n in names:
            if n in ART:
                raise ValueError(f"art for '{n}' registered twice")
            ART[n] = fn
        return fn
    return deco


def register(name, fn):
    art(name)(fn)


def load_art(folder):
    """Imports every .py file of the art folder (sorted by name) so that they register their drawings."""
    if folder not in sys.path:
        sys.path.insert(0, folder)
    for fname in sorted(os.listdir(folder)):
        if fname.endswith(".py") and not fname.startswith("_"):
            modname = fname[:-3]   # art modules may import each other by these names
            if modname in sys.modules:
                continue
            spec = importlib.util.spec_from_file_location(modname, os.path.join(folder, fname))
            mod = importlib.util.module_from_spec(spec)
            sys.modules[modname] = mod
            spec.loader.exec_module(mod)
    return ART
