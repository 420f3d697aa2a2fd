"""The tests run against the library and data set that KAVEL_LIB_DIR and
KAVEL_DATA name (the test command of the build sets both); without them,
against an installed engine, and they are skipped when there is none."""

import os

import pytest

import kavel


@pytest.fixture(scope="session", autouse=True)
def engine():
    try:
        kavel.init()
    except kavel.KavelError as error:
        if os.environ.get("KAVEL_LIB_DIR"):
            raise
        pytest.skip(f"no Kavel engine: {error}")
