# to_csv.awk: the yardstick for a run with the database off. Reads the
# three numbered line files of gen_report in step (one line of each a
# record) and writes quoted CSV: the 26 fields that the bench help files
# cut, trimmed, text in double quotes, numbers bare, the name upper-cased;
# no record rules.
#
#   mawk -f bench/to_csv.awk BASE.1 BASE.2 BASE.3 >BASE.CSV

BEGIN {
  # line:column:length:kind (q quoted, n number, u quoted and upper-cased),
  # in the order of the help files' fields.
  layout = "1:10:30:u 1:41:3:q 1:45:1:q 1:47:32:q 1:119:22:q 3:43:28:q 3:71:1:q 1:75:12:q " \
         "1:142:12:q 1:88:30:q 1:1:8:n 3:10:10:q 3:21:10:q 2:48:1:q 2:13:10:q 2:24:5:q " \
         "2:30:17:q 2:10:2:n 2:50:3:q 2:54:2:q 2:57:12:q 2:70:7:n 2:78:10:q 3:32:10:n " \
         "3:104:30:q 3:72:10:q"
  count = split(layout, entries, " ")
  for (i = 1; i <= count; i++) {
    split(entries[i], p, ":")
    line[i] = p[1]; column[i] = p[2]; width[i] = p[3]; kind[i] = p[4]
  }
  file2 = ARGV[2]; file3 = ARGV[3]
  ARGV[2] = ""; ARGV[3] = ""
  q = "\""
}

{
  text[1] = $0
  if ((getline text[2] < file2) <= 0) text[2] = ""
  if ((getline text[3] < file3) <= 0) text[3] = ""
  out = ""
  for (i = 1; i <= count; i++) {
    v = substr(text[line[i]], column[i], width[i])
    sub(/^ +/, "", v)
    sub(/[ \r]+$/, "", v)
    if (kind[i] == "n") {
      out = out v
    } else {
      if (kind[i] == "u") v = toupper(v)
      out = out q v q
    }
    if (i < count) out = out ","
  }
  printf "%s\r\n", out
}
