"""The measuring half of .ci/draft_check: python3 draft_check.py BIN ROOT."""
import os
import shutil
import subprocess
import sys
import tempfile

bin_path, root = sys.argv[1], sys.argv[2]
failures = []


def help_file(path):
    """The counts, Break line, keys and fields of a help file, read by position."""
    with open(path, 'rb') as f:
        lines = f.read().decode('latin-1').replace('\r\n', '\n').split('\n')
    n, files = int(lines[1].split()[0]), int(lines[2].split()[0])
    brk = lines[4].split()
    heading = int(brk[1]) if len(brk) > 1 and brk[1].isdigit() else 0

    def block(at):
        return (int(lines[at + 1].split()[0]), int(lines[at + 2].split()[0]),
                int(lines[at + 3].split()[0]))
    keys = [block(13 + 6 * k) for k in range(files)]
    fields = [block(13 + 6 * files + 6 * i) for i in range(n)]
    return {'break': brk[0] == 'TRUE', 'heading': heading, 'files': files,
            'keys': keys, 'fields': fields}


def draft(work, report, out):
    r = subprocess.run([bin_path, '--draft-help', report, out], cwd=work,
                       capture_output=True, text=True)
    if r.returncode != 0:
        failures.append('--draft-help %s: exit %d %s' % (report, r.returncode, r.stderr))
    return os.path.join(work, out)


def compare_with(example_dir, name):
    work = tempfile.mkdtemp()
    try:
        shutil.copy(os.path.join(example_dir, 'DEALER.TXT'), work)
        want = help_file(os.path.join(example_dir, 'ORRIS.INI'))
        got = help_file(draft(work, 'DEALER.TXT', 'DRAFT.INI'))
        cut = [f for f in want['fields'] if f[0] > 0]
        drafted = set(f for f in got['fields'] if f[0] > 0)
        matched = sum(1 for f in cut if f in drafted)
        share = 100.0 * matched / len(cut)
        print('%s: %d of ORRIS.INI\'s %d cut fields drafted alike (%.1f %%); the draft cuts %d'
              % (name, matched, len(cut), share, len(drafted)))
        same = {what: want[what] == got[what] for what in ('files', 'break', 'heading', 'keys')}
        print('%s: listings %d/%d, Break %s/%s, heading count %d/%d, keys %s/%s' % (
            name, got['files'], want['files'], got['break'], want['break'], got['heading'],
            want['heading'], got['keys'], want['keys']))
        if share < 85:
            failures.append('%s: only %.1f %% of the cut fields match' % (name, share))
        for what, ok in same.items():
            if not ok:
                failures.append('%s: the %s differ from ORRIS.INI' % (name, what))
    finally:
        shutil.rmtree(work)


def dif_rows(path):
    with open(path, 'rb') as f:
        lines = f.read().decode('latin-1').split('\r\n')
    rows, at = [], lines.index('EOD') if 'EOD' in lines else len(lines)
    i = 0
    while i < at:
        if lines[i] == '-1,0' and lines[i + 1] == 'BOT':
            row, i = [], i + 2
            while i < at and lines[i] != '-1,0':
                kind, value = lines[i], lines[i + 1]
                # A number is "0,value" and "V", a text "1,0" and the quoted value.
                row.append(kind[2:] if kind.startswith('0,') else value[1:-1])
                i += 2
            rows.append(row)
        else:
            i += 1
    return rows


def run_fixture(name):
    work = tempfile.mkdtemp()
    try:
        fixtures = os.path.join(root, 'tests', 'draft')
        shutil.copy(os.path.join(fixtures, name + '.TXT'), work)
        draft(work, name + '.TXT', name + '.INI')
        r = subprocess.run([bin_path, '--no-wait', '--print-queue', 'none', '--keys', 'YY',
                            name, name + '.INI'], cwd=work, capture_output=True)
        with open(os.path.join(fixtures, name + '.rows')) as f:
            want = [line.rstrip('\n').split('\t') for line in f if line.strip()]
        got = dif_rows(os.path.join(work, name + '.DIF')) if r.returncode == 0 else []
        right = sum(1 for w, g in zip(want, got) if w == g)
        print('%s: run exit %d, %d rows for %d records, %d rows with every value in its column'
              % (name, r.returncode, len(got), len(want), right))
        if r.returncode != 0 or len(got) != len(want) or right != len(want):
            failures.append('%s: the run with the drafted help file is not right' % name)
    finally:
        shutil.rmtree(work)


def run_with(work, base, ini):
    """The rows a run over `base` with help file `ini` writes (DIF), the
    database and the duplicates file off so that every record is a row;
    None when the run does not end normally."""
    with open(os.path.join(work, ini), 'rb') as f:
        lines = f.read().split(b'\r\n')
    for at in (5, 6, 7):  # Dups, Dups in Log, UseIndexFile
        lines[at] = b'FALSE'
    # Every run writes DIF, so that the rows read alike.
    lines[11] = b'.DIF'
    with open(os.path.join(work, ini), 'wb') as f:
        f.write(b'\r\n'.join(lines))
    out = os.path.join(work, base + '.DIF')
    if os.path.exists(out):
        os.remove(out)
    r = subprocess.run([bin_path, '--no-wait', '--print-queue', 'none', '--keys', 'YYYYYY',
                        base, ini], cwd=work, capture_output=True)
    return dif_rows(out) if r.returncode == 0 and os.path.exists(out) else None


def cut_fields(path):
    """The columns of a run's rows (its fields, from 0) that the help file
    cuts from the report, not made by a record rule."""
    return [i for i, f in enumerate(help_file(path)['fields']) if f[0] > 0]


def cells_alike(want, got, only=None):
    """The cells of `want` (non-empty) that `got` holds in the same row, each
    column of `want` paired with the column of `got` that agrees with it
    most (each used once)."""
    if not want or not got:
        return 0, sum(1 for row in want for v in row if v)
    columns = max(len(r) for r in want)
    theirs = max(len(r) for r in got)
    rows = min(len(want), len(got))

    def cell(table, r, c):
        return table[r][c] if c < len(table[r]) else ''
    pairs = []
    for a in range(columns) if only is None else [c for c in only if c < columns]:
        for b in range(theirs):
            same = sum(1 for r in range(rows) if cell(want, r, a) and
                       cell(want, r, a) == cell(got, r, b))
            pairs.append((same, a, b))
    pairs.sort(reverse=True)
    used_a, used_b, alike = set(), set(), 0
    for same, a, b in pairs:
        if a not in used_a and b not in used_b:
            used_a.add(a)
            used_b.add(b)
            alike += same
    given = sum(1 for row in want for c, v in enumerate(row) if v and (only is None or c in only))
    return alike, given


def cells_against(directory, report, ini, name, needed=None, base=None, from_split=False):
    """A run with the draft of `report` against a run with the hand-written
    `ini`: the records and the share of the hand-written file's cells. With
    `from_split`, the draft is made from the numbered line files the
    hand-written file's run leaves."""
    work = tempfile.mkdtemp()
    try:
        base = base or os.path.splitext(report)[0]
        for f in (report, ini):
            shutil.copy(os.path.join(directory, f), work)
        shutil.copy(os.path.join(work, report), os.path.join(work, 'KEEP'))
        want = run_with(work, base, ini)
        if from_split:
            draft(work, base + '.1', 'DRAFT.INI')
        else:
            for suffix in ('.1', '.2', '.3'):
                if os.path.exists(os.path.join(work, base + suffix)):
                    os.remove(os.path.join(work, base + suffix))
            shutil.copy(os.path.join(work, 'KEEP'), os.path.join(work, report))
            draft(work, report, 'DRAFT.INI')
        got = run_with(work, base, 'DRAFT.INI')
        if want is None or got is None:
            print('%s: a run did not end normally (hand-written %s, draft %s)' % (
                name, want is not None, got is not None))
            if needed is not None:
                failures.append('%s: a run did not end normally' % name)
            return
        alike, given = cells_alike(want, got)
        share = 100.0 * alike / given if given else 0
        cut_alike, cut_given = cells_alike(want, got, cut_fields(os.path.join(work, ini)))
        print('%s: draft %d records, %s %d; %d of its %d cells alike (%.1f %%), '
              '%d of the %d of its fields cut from the report (%.1f %%)' % (
                  name, len(got), ini, len(want), alike, given, share, cut_alike, cut_given,
                  100.0 * cut_alike / cut_given if cut_given else 0))
        if needed is not None:
            if len(got) != len(want):
                failures.append('%s: the draft writes %d records, not %d' % (
                    name, len(got), len(want)))
            if share < needed:
                failures.append('%s: only %.1f %% of the cells' % (name, share))
    finally:
        shutil.rmtree(work)


compare_with(os.path.join(root, 'examples'), 'DEALER.TXT')
compare_with(os.path.join(root, 'examples', 'paged'), 'paged/DEALER.TXT')
for fixture in ('SERVICE', 'PARTS'):
    run_fixture(fixture)
examples = os.path.join(root, 'examples')
cells_against(os.path.join(root, 'tests', 'draft'), 'PTSORD.TXT', 'PTSORD.INI',
              'tests/draft/PTSORD.TXT', needed=90)
cells_against(os.path.join(root, 'tests', 'draft'), 'PTSORD.TXT', 'PTSORD.INI',
              'tests/draft/PTSORD.1-3 (split)', from_split=True)
cells_against(examples, 'DEALER.TXT', 'ORRIS.INI', 'examples/DEALER.TXT')
cells_against(os.path.join(examples, 'paged'), 'DEALER.TXT', 'ORRIS.INI',
              'examples/paged/DEALER.TXT')
cells_against(os.path.join(examples, 'grouped'), 'SALES.TXT', 'ORRIS.INI',
              'examples/grouped/SALES.TXT')
cells_against(os.path.join(examples, 'service'), 'SERVICE.TXT', 'SERVICE.INI',
              'examples/service/SERVICE.TXT')
cells_against(os.path.join(examples, 'parts'), 'PARTS.TXT', 'PARTS.INI',
              'examples/parts/PARTS.TXT')
cells_against(os.path.join(examples, 'pdf'), 'DEALER.PDF', 'PDF.INI', 'examples/pdf/DEALER.PDF')
for failure in failures:
    print('draft_check: ' + failure)
sys.exit(1 if failures else 0)
