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


compare_with(os.path.join(root, 'examples'), 'DEALER.TXT')
compare_with(os.path.join(root, 'examples', 'paged'), 'paged/DEALER.TXT')
for fixture in ('SERVICE', 'PARTS'):
    run_fixture(fixture)
for failure in failures:
    print('draft_check: ' + failure)
sys.exit(1 if failures else 0)
