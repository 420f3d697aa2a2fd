"""Finding, loading and starting the Kavel library (libKavel)."""

import ctypes
import os
import sys
import sysconfig
import threading
from pathlib import Path

LIBRARY_NAME = "libKavel.so.0"
_UTF8 = 1


class KavelError(RuntimeError):
    """The engine could not be found, started or could not do what was asked."""


class Word(ctypes.Structure):
    _fields_ = [("start", ctypes.c_int), ("length", ctypes.c_int), ("type", ctypes.c_int),
                ("tag", ctypes.c_char * 40)]


class Entity(ctypes.Structure):
    _fields_ = [("start", ctypes.c_int), ("length", ctypes.c_int), ("type", ctypes.c_char * 8)]


def _declare(lib):
    c_size_p = ctypes.POINTER(ctypes.c_size_t)
    text = [ctypes.c_char_p, ctypes.c_size_t]
    calls = {
        "KV_Init": (ctypes.c_int, [ctypes.c_char_p, ctypes.c_int]),
        "KV_Exit": (None, []),
        "KV_GetLastError": (ctypes.c_char_p, []),
        "KV_Free": (None, [ctypes.c_void_p]),
        "KV_Segment": (ctypes.c_void_p, text + [ctypes.c_int, c_size_p]),
        "KV_SegmentChars": (ctypes.c_void_p, text + [ctypes.c_int, c_size_p]),
        "KV_SegmentCharsOfTexts": (ctypes.c_void_p, [ctypes.POINTER(ctypes.c_char_p), c_size_p,
                                                     ctypes.c_size_t, ctypes.c_int, c_size_p,
                                                     c_size_p]),
        "KV_Entities": (ctypes.c_void_p, text + [c_size_p]),
        "KV_Keywords": (ctypes.c_void_p, text + [ctypes.c_int]),
        "KV_NewWords": (ctypes.c_void_p, text + [ctypes.c_int]),
        "KV_NewWordsOfTexts": (ctypes.c_void_p, [ctypes.POINTER(ctypes.c_char_p), c_size_p,
                                                 ctypes.c_size_t, ctypes.c_int]),
        "KV_Summary": (ctypes.c_void_p, text + [ctypes.c_int]),
        "KV_Analyse": (ctypes.c_void_p, text),
        "KV_AddWord": (ctypes.c_int, [ctypes.c_char_p, ctypes.c_char_p]),
        "KV_DeleteWord": (ctypes.c_int, [ctypes.c_char_p]),
        "KV_LoadUserWords": (ctypes.c_long, [ctypes.c_char_p]),
        "KV_SegmentLines": (ctypes.c_void_p, text + [ctypes.c_int, ctypes.c_long, c_size_p]),
    }
    for name, (restype, argtypes) in calls.items():
        function = getattr(lib, name)
        function.restype = restype
        function.argtypes = argtypes


def _prefixes():
    """Installation prefixes this package may belong to, nearest first."""
    seen = []
    for ancestor in list(Path(__file__).resolve().parents)[1:6]:
        if ancestor not in seen:
            seen.append(ancestor)
    for prefix in (sys.prefix, sys.base_prefix, "/usr/local", "/usr"):
        if Path(prefix) not in seen:
            seen.append(Path(prefix))
    return seen


def _library_dirs():
    multiarch = sysconfig.get_config_var("MULTIARCH") or ""
    dirs = []
    for prefix in _prefixes():
        dirs += [prefix / "lib", prefix / "lib64"]
        if multiarch:
            dirs.append(prefix / "lib" / multiarch)
    return dirs


def find_library():
    """The path of libKavel; raises KavelError naming every place looked in."""
    override = os.environ.get("KAVEL_LIB_DIR")
    if override:
        path = Path(override) / LIBRARY_NAME
        if path.is_file():
            return str(path)
        raise KavelError(f"{LIBRARY_NAME} not found in KAVEL_LIB_DIR={override}")
    dirs = _library_dirs()
    for directory in dirs:
        if (directory / LIBRARY_NAME).is_file():
            return str(directory / LIBRARY_NAME)
    try:  # the dynamic loader's own search (LD_LIBRARY_PATH, its cache)
        ctypes.CDLL(LIBRARY_NAME)
        return LIBRARY_NAME
    except OSError:
        pass
    raise KavelError(f"{LIBRARY_NAME} not found; looked in {', '.join(map(str, dirs))} and the "
                     "dynamic loader's path (set KAVEL_LIB_DIR to the folder that holds it)")


def _has_data(folder):
    return (Path(folder) / "Data" / "Configure.xml").is_file()


def find_data(library_path):
    """The folder that holds Data; raises KavelError naming every place looked in."""
    override = os.environ.get("KAVEL_DATA")
    if override:
        if _has_data(override):
            return override
        raise KavelError(f"no data set: {Path(override) / 'Data' / 'Configure.xml'} is missing "
                         "(KAVEL_DATA names the folder that holds Data)")
    candidates = []
    if os.sep in library_path:
        candidates.append(Path(library_path).resolve().parent.parent / "share" / "kavel")
    candidates += [prefix / "share" / "kavel" for prefix in _prefixes()]
    for folder in candidates:
        if _has_data(folder):
            return str(folder)
    raise KavelError("no data set: looked for Data/Configure.xml in "
                     f"{', '.join(map(str, candidates))} (set KAVEL_DATA to the folder that "
                     "holds Data)")


_lock = threading.Lock()
_lib = None
# KV_Free called without letting go of the interpreter lock: freeing is too
# short to be worth a hand-over to another thread and back.
_free = None


def engine(data_dir=None):
    """The loaded and started library, started once per process."""
    global _lib, _free
    if _lib is not None:
        return _lib
    with _lock:
        if _lib is None:
            path = find_library()
            try:
                lib = ctypes.CDLL(path)
            except OSError as error:
                raise KavelError(f"cannot load {path}: {error}") from None
            _declare(lib)
            free = ctypes.PyDLL(path).KV_Free
            free.restype, free.argtypes = None, [ctypes.c_void_p]
            data = str(data_dir) if data_dir is not None else find_data(path)
            if data_dir is not None and not _has_data(data):
                raise KavelError(f"no data set: {Path(data) / 'Data' / 'Configure.xml'} is missing")
            if lib.KV_Init(os.fsencode(data), _UTF8) != 1:
                raise KavelError(f"cannot start the engine from {Path(data) / 'Data'}: "
                                 f"{last_error(lib)}")
            _free = free
            _lib = lib
    return _lib


def last_error(lib):
    message = lib.KV_GetLastError()
    return message.decode("utf-8", "replace") if message else "unknown failure"


def free(pointer):
    """Releases a result of the library."""
    _free(pointer)


def take_bytes(lib, pointer, length=None):
    """The bytes of a library result, which is then released."""
    if not pointer:
        raise KavelError(last_error(lib))
    try:
        return ctypes.string_at(pointer, length) if length is not None else ctypes.string_at(pointer)
    finally:
        _free(pointer)
