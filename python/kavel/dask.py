"""Corpus runs over a Dask cluster (Debian's python3-distributed).

    from distributed import Client
    import kavel.dask
    client = Client("tcp://scheduler:8786")
    kavel.dask.segment_files(client, paths, "out/")           # kavel-segment's output per file
    docs = kavel.dask.analyse_texts(client, texts)             # kavel.analyse of each text

Each worker process starts the engine once and keeps it for every task it
runs. The input files and the output folder must be reachable under the same
names from every worker (a shared file system), and every worker needs the
package, its library and the data set installed (or KAVEL_LIB_DIR and
KAVEL_DATA set in its environment).
"""

import ctypes
import os
import tempfile
from pathlib import Path

import distributed

from kavel import _library, analyse

# Files larger than this are cut into chunks of about this size, at line starts.
CHUNK_BYTES = 8 << 20
# Texts of analyse_texts are sent to the workers in batches of about this size.
BATCH_BYTES = 1 << 20

_TAG, _JSON, _FILE_START = 1, 2, 4
_SCAN_BYTES = 1 << 20
# Small files go to the workers in groups, each about this share of the
# small files' bytes per worker thread: few enough tasks that Dask's cost
# per task (some milliseconds) stays small, enough that a faster worker
# can take more of them and none waits long for the last one.
_GROUPS_PER_THREAD = 8
_WHOLE = 1 << 62


def _count_lines(stream, start, end):
    stream.seek(start)
    lines = 0
    while start < end:
        block = stream.read(min(_SCAN_BYTES, end - start))
        if not block:
            break
        lines += block.count(b"\n")
        start += len(block)
    return lines


def _plan(path, chunk_bytes):
    """Chunks of a file: (start, end, first line number), each ending after
    the first line feed at or past chunk_bytes. A file that starts with a
    UTF-16 byte-order mark is one chunk (it is read whole)."""
    size = os.path.getsize(path)
    chunks = []
    with open(path, "rb") as stream:
        if stream.read(2) in (b"\xff\xfe", b"\xfe\xff"):
            return [(0, size, 1)]
        start, line = 0, 1
        while start < size:
            end = min(size, start + chunk_bytes)
            if end < size:
                stream.seek(end - 1)
                while True:
                    block = stream.read(_SCAN_BYTES)
                    if not block:
                        end = size
                        break
                    found = block.find(b"\n")
                    if found >= 0:
                        end = stream.tell() - len(block) + found + 1
                        break
            chunks.append((start, end, line))
            if end < size:
                line += _count_lines(stream, start, end)
            start = end
    return chunks or [(0, 0, 1)]


def _segment_chunk(path, start, end, first_line, options, target, data_dir):
    """Writes the output of one chunk of a file to target (through a temporary
    file renamed into place); returns target."""
    lib = _library.engine(data_dir)
    with open(path, "rb") as stream:
        stream.seek(start)
        data = stream.read(end - start)
    if len(data) != end - start:
        raise OSError(f"{path}: the file changed while it was read")
    flags = options | (_FILE_START if start == 0 else 0)
    length = ctypes.c_size_t()
    pointer = lib.KV_SegmentLines(data, len(data), flags, first_line, ctypes.byref(length))
    if not pointer:
        raise _library.KavelError(_library.last_error(lib))
    try:
        # Written from the library's memory, without a copy.
        _write_file(target, [memoryview((ctypes.c_char * length.value).from_address(pointer))])
    finally:
        _library.free(pointer)
    return target


def _segment_group(paths, targets, options, data_dir):
    """Segments each of a group of files, whole, into its target; returns
    the targets."""
    for path, target in zip(paths, targets):
        _segment_chunk(path, *_plan(path, _WHOLE)[0], options, target, data_dir)
    return targets


def _write_file(target, pieces):
    """Writes the pieces (bytes or memoryviews, or paths of files to copy) to
    target through a temporary file in the same folder, renamed into place."""
    folder = os.path.dirname(os.path.abspath(target))
    os.makedirs(folder, exist_ok=True)
    handle, temporary = tempfile.mkstemp(dir=folder, prefix="." + os.path.basename(target),
                                         suffix=".tmp")
    try:
        with os.fdopen(handle, "wb") as out:
            for piece in pieces:
                if isinstance(piece, (bytes, memoryview)):
                    out.write(piece)
                else:
                    with open(piece, "rb") as part:
                        while block := part.read(1 << 20):
                            out.write(block)
        os.replace(temporary, target)
    except BaseException:
        try:
            os.unlink(temporary)
        except OSError:
            pass
        raise


def _join_parts(target, parts):
    _write_file(target, parts)
    for part in parts:
        os.unlink(part)
    return target


def _small_file_groups(paths, chunk_bytes, threads):
    """The files the client sees to be no bigger than a chunk, as lists of
    their indexes in groups of about a _GROUPS_PER_THREAD-th of their bytes
    per worker thread; and the indexes of the other files."""
    sizes, others = {}, []
    for k, path in enumerate(paths):
        try:
            size = os.path.getsize(path)
        except OSError:
            size = None
        if size is not None and size <= chunk_bytes:
            sizes[k] = size
        else:
            others.append(k)
    group_bytes = sum(sizes.values()) // (_GROUPS_PER_THREAD * max(1, threads))
    groups, group, total = [], [], 0
    for k, size in sizes.items():
        group.append(k)
        total += size
        if total >= group_bytes:
            groups.append(group)
            group, total = [], 0
    return groups + ([group] if group else []), others


def segment_files(client, paths, out_dir, tag=True, json=False, *, progress=False,
                  chunk_bytes=CHUNK_BYTES, data_dir=None):
    """Segments many files over the cluster of client: for each input file,
    out_dir gets a file of the same name holding what kavel-segment (with
    --no-tag when tag is false, --json when json is true) writes for it. A
    big file is cut into chunks of about chunk_bytes at line starts, one task
    each; small files go in groups, a task each. Returns the output paths in
    the order of paths; raises the first task's error. progress shows Dask's
    progress bar."""
    paths = [os.fspath(path) for path in paths]
    names = [os.path.basename(path) for path in paths]
    if len(set(names)) != len(names):
        raise ValueError("two input files have the same name; their outputs would collide")
    if chunk_bytes < 1:
        raise ValueError("chunk_bytes must be positive")
    out_dir = os.path.abspath(os.fspath(out_dir))
    options = (_TAG if tag else 0) | (_JSON if json else 0)
    targets = [os.path.join(out_dir, name) for name in names]
    threads = sum(w.get("nthreads", 1) for w in client.scheduler_info()["workers"].values())
    groups, others = _small_file_groups(paths, chunk_bytes, threads)
    # The other files (big ones, and those the client cannot see) are planned
    # on a worker, then cut into a task per chunk. Their tasks go first: the
    # long ones early, the short ones left to even out the end.
    plans = {client.submit(_plan, paths[k], chunk_bytes, pure=False, priority=1): k
             for k in others}
    results = [None] * len(paths)  # (future, index in its result or None)
    every = []
    for group in groups:
        future = client.submit(_segment_group, [paths[k] for k in group],
                               [targets[k] for k in group], options, data_dir, pure=False)
        every.append(future)
        for place, k in enumerate(group):
            results[k] = (future, place)
    for future, chunks in distributed.as_completed(list(plans), with_results=True):
        k = plans[future]
        if len(chunks) == 1:
            future = client.submit(_segment_chunk, paths[k], *chunks[0], options, targets[k],
                                   data_dir, pure=False, priority=1)
            every.append(future)
        else:
            parts = [client.submit(_segment_chunk, paths[k], start, end, line, options,
                                   os.path.join(out_dir, f".{names[k]}.part{j:05d}"), data_dir,
                                   pure=False, priority=1)
                     for j, (start, end, line) in enumerate(chunks)]
            future = client.submit(_join_parts, targets[k], parts, pure=False, priority=1)
            every += parts + [future]
        results[k] = (future, None)
    if progress:
        distributed.progress(every)
    values = dict(zip((future.key for future in every), client.gather(every)))
    return [values[future.key] if place is None else values[future.key][place]
            for future, place in results]


def _analyse_batch(texts, data_dir):
    _library.engine(data_dir)
    return [analyse(text) for text in texts]


def analyse_texts(client, texts, *, progress=False, batch_bytes=BATCH_BYTES, data_dir=None):
    """kavel.analyse of every text, computed over the cluster of client and
    returned in the order of texts. Texts travel in batches of about
    batch_bytes."""
    batches, batch, size = [], [], 0
    for text in texts:
        if not isinstance(text, str):
            raise TypeError(f"expected str, got {type(text).__name__}")
        batch.append(text)
        size += len(text)
        if size >= batch_bytes:
            batches.append(batch)
            batch, size = [], 0
    if batch:
        batches.append(batch)
    futures = client.map(_analyse_batch, batches, data_dir=data_dir, pure=False)
    if progress:
        distributed.progress(futures)
    return [document for result in client.gather(futures) for document in result]
