"""Corpus runs on a local Dask cluster of two worker processes."""

import os
import subprocess

import pytest

distributed = pytest.importorskip("distributed")
import kavel  # noqa: E402
import kavel.dask  # noqa: E402

LINES = ["市民王小明说，今天天气很好。", "", "经济运行总体平稳，企业普遍表示满意。😀",
         "  English words and 3.14 in a line  ", "第二段\r", "专家认为，美国和日本市场需求放缓。"]


@pytest.fixture(scope="module")
def client():
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                  dashboard_address=None, silence_logs=40) as cluster:
        with distributed.Client(cluster) as dask_client:
            yield dask_client


@pytest.fixture(scope="module")
def corpus(tmp_path_factory):
    folder = tmp_path_factory.mktemp("corpus")
    files = []
    for k in range(4):
        path = folder / f"doc{k}.txt"
        text = "\n".join(LINES[(k + j) % len(LINES)] for j in range(40 * (k + 1)))
        text += "\n" if k % 2 else ""
        # UTF-8 with a byte-order mark, and UTF-16 (read whole, never cut)
        encoded = {1: "utf-8-sig", 3: "utf-16"}.get(k, "utf-8")
        path.write_bytes(text.encode(encoded))
        files.append(path)
    return files


def segment_program(path, options):
    program = os.environ.get("KAVEL_SEGMENT")
    if not program:
        pytest.skip("KAVEL_SEGMENT does not name kavel-segment")
    return subprocess.run([program, "--data", os.environ["KAVEL_DATA"], "-q", *options,
                           str(path)], check=True, capture_output=True).stdout


# Files cut into chunks of a few lines (all but the UTF-16 one); or the two
# smallest whole (small files go in groups), the third cut in two and the
# UTF-16 one whole.
@pytest.mark.parametrize("tag, json, options, chunk_bytes", [
    (True, False, [], 700),
    (False, True, ["--no-tag", "--json"], 700),
    (True, True, ["--json"], 3000),
])
def test_segment_files_match_the_program(client, corpus, tmp_path, tag, json, options,
                                         chunk_bytes):
    written = kavel.dask.segment_files(client, corpus, tmp_path, tag=tag, json=json,
                                       chunk_bytes=chunk_bytes)
    assert written == [str(tmp_path / path.name) for path in corpus]
    for path in corpus:
        assert (tmp_path / path.name).read_bytes() == segment_program(path, options), path.name
    assert sorted(os.listdir(tmp_path)) == sorted(path.name for path in corpus)


def test_segment_files_errors(client, corpus, tmp_path):
    with pytest.raises(ValueError):
        kavel.dask.segment_files(client, [corpus[0], corpus[0]], tmp_path)
    with pytest.raises(FileNotFoundError):
        kavel.dask.segment_files(client, [tmp_path / "missing.txt"], tmp_path / "out")


def test_analyse_texts_in_order(client):
    texts = [line * 3 for line in LINES if line.strip()] * 3
    assert kavel.dask.analyse_texts(client, texts, batch_bytes=100) == [kavel.analyse(t)
                                                                      for t in texts]
