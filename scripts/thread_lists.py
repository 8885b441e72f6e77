"""Thread lists of a board read for years, as the sample data and the measuring scripts write them.

make-sample-quillby lays them out (--list-kb) and the kill trials rewrite them between runs.
"""


def thread_list(kb, tag="", first=0):
    """The bytes of a thread list of about `kb` KB (just over): Shift-JIS lines such as
    "1600000000.dat<>スレッド 1 について語る (1)" with CR LF line ends. `tag` starts every
    title, so that lists written with different tags differ in every line. The threads start
    at the `first`-th one, so that two lists with different firsts share only some threads, as
    a list and its older copy do."""
    lines, size, n = [], 0, first
    while size < kb * 1024:
        line = f"{1600000000 + n}.dat<>{tag}スレッド {n + 1} について語る ({n % 1000 + 1})\r\n"
        line = line.encode("cp932")
        lines.append(line)
        size += len(line)
        n += 1
    return b"".join(lines)
