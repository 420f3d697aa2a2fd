"""Finding the library and the data set: what a missing one reports."""

import os
import subprocess
import sys

import pytest


def run_python(code, **env):
    environment = dict(os.environ, **env)
    return subprocess.run([sys.executable, "-c", code], env=environment, capture_output=True,
                          text=True, timeout=120)


@pytest.mark.parametrize("variable, expected", [
    ("KAVEL_LIB_DIR", "libKavel.so.0 not found in KAVEL_LIB_DIR={dir}"),
    ("KAVEL_DATA", "{dir}/Data/Configure.xml is missing"),
])
def test_missing_library_or_data_names_the_place(tmp_path, variable, expected):
    result = run_python("import kavel\n"
                        "try:\n"
                        "    kavel.cut('今天')\n"
                        "except kavel.KavelError as error:\n"
                        "    print(error)\n",
                        **{variable: str(tmp_path)})
    assert result.returncode == 0, result.stderr
    assert expected.format(dir=tmp_path) in result.stdout


def test_import_needs_no_engine(tmp_path):
    result = run_python("import kavel; print(kavel.Term._fields)", KAVEL_LIB_DIR=str(tmp_path))
    assert result.returncode == 0 and "word" in result.stdout
