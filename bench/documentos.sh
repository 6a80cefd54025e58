#!/usr/bin/env bash
# Whole-process comparisons of the document builders (hyperfine):
#   .xlsx 10 000 × 10: bench_documentos_proceso vs openpyxl (write-only) vs libxlsxwriter,
#     then the two compiled programs in process (start-up left out; median of the runs)
#   .docx 1000 paragraphs: bench_documentos_proceso vs python-docx
#   PDF 100 pages: bench_documentos_proceso, beside LibreOffice converting the same .docx
#   PDF titled with 65 000 and 130 000 characters and no space: twice the length, twice the time
# Usage: bench/documentos.sh [BUILD_DIR]   (build dir with MOXEL_BENCH=ON; default build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
yo="$build/bench/bench_documentos_proceso"
lxw="$build/bench/xlsx_libxlsxwriter"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# Debian's openpyxl and python-docx load only under the system interpreter.
py=/usr/bin/python3
cat > "$tmp/openpyxl_xlsx.py" <<'PY'
import sys, openpyxl
n, salida = int(sys.argv[1]), sys.argv[2]
libro = openpyxl.Workbook(write_only=True)
hoja = libro.create_sheet("Datos")
for r in range(n):
    hoja.append([r * 10 + c + 0.5 if c % 2 else f"texto {r}" for c in range(10)])
libro.save(salida)
PY
cat > "$tmp/python_docx.py" <<'PY'
import sys, docx
n, salida = int(sys.argv[1]), sys.argv[2]
d = docx.Document()
d.add_heading("Informe", 0)
for i in range(n):
    d.add_paragraph(f"Párrafo {i}: " + "palabra " * 40)
d.save(salida)
PY
corre() { hyperfine --runs "${RUNS:-5}" --warmup 1 --style basic "$@"; }
echo "xlsx 10000 x 10"
corre -n moxel "$yo xlsx 10000 $tmp/a.xlsx" -n openpyxl "$py $tmp/openpyxl_xlsx.py 10000 $tmp/b.xlsx" \
  -n libxlsxwriter "$lxw 10000 $tmp/c.xlsx"
echo "xlsx 10000 x 10, in process (median of ${RUNS:-5})"
enProceso() { # programa args…: each run prints "en proceso: N ms" on stderr
  for _ in $(seq "${RUNS:-5}"); do "$@" 2>&1 >/dev/null | sed -n 's/^en proceso: //p'; done |
    sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] " ms" }'
}
echo "  moxel         $(enProceso "$yo" xlsx 10000 "$tmp/a.xlsx")"
echo "  libxlsxwriter $(enProceso "$lxw" 10000 "$tmp/c.xlsx")"
echo "docx 1000 paragraphs"
corre -n moxel "$yo docx 1000 $tmp/a.docx" -n python-docx "$py $tmp/python_docx.py 1000 $tmp/b.docx"
echo "pdf 100 pages"
# 1100 paragraphs of 40 words fill about 100 pages; LibreOffice gets the same text as .docx.
"$yo" docx 1100 "$tmp/p.docx" 2>/dev/null
corre -n moxel "$yo pdf 1100 $tmp/a.pdf" \
  -n soffice "soffice -env:UserInstallation=file://$tmp/perfil --headless --convert-to pdf --outdir $tmp/so $tmp/p.docx"
pdfinfo "$tmp/a.pdf" | grep Pages
echo "pdf title without spaces, 65000 and 130000 characters"
corre -n 65000 "$yo pdf-palabra 65000 $tmp/c.pdf" -n 130000 "$yo pdf-palabra 130000 $tmp/d.pdf"
