#!/usr/bin/env bash
# Runs every test after working the program folder's sample as a user trying the program would (an
# audit row, a new KPI, an edited KPI, a department marked deleted): no test may depend on that file,
# and a rebuild must leave the user's changes in it. The sample is put back as it was afterwards.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
tools/build.sh

sample=build/bin/sample/zerv_SampleandSons.mdb
kept=$(mktemp)
cp "$sample" "$kept"
trap 'cp "$kept" "$sample"; rm -f "$kept"' EXIT

sqlite3 "$sample" <<'SQL'
INSERT INTO tblAuditTrail (dateofmodifcation, Form, recordkey, amendmenttype, UserName, computerName, operation)
    VALUES ('2026-12-18 09:00:00', 'Travonel', 'Travonel', 'Logon', 'a.user', 'desk', 'Logged on');
INSERT INTO kpis (Name, dept_title, aim, quadrant, recstate)
    VALUES ('Tried By The User', 'Production', 'A KPI a user added', 'Economic', 'A');
UPDATE kpis SET aim = 'Edited by the user', recstate = 'E'
    WHERE zrowid = (SELECT min(zrowid) FROM kpis WHERE Name <> 'Tried By The User');
UPDATE departments SET recstate = 'D' WHERE dept_title = 'Design and Development';
SQL
worked=$(sqlite3 "$sample" "SELECT count(*) FROM kpis WHERE Name = 'Tried By The User'")

# A change to the sample builder makes the build write samples again: the user's must stay.
touch tools/make_sample_model.cpp
./test.sh

if [ "$(sqlite3 "$sample" "SELECT count(*) FROM kpis WHERE Name = 'Tried By The User'")" != "$worked" ] \
   || [ "$(sqlite3 "$sample" "SELECT recstate FROM departments WHERE dept_title = 'Design and Development'")" != "D" ]; then
    echo "The build wrote over the program folder's sample model." >&2
    exit 1
fi
echo "The program folder's sample kept the user's changes."
