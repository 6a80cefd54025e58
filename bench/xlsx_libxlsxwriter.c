/* The same sheet as bench_documentos_proceso xlsx, written with libxlsxwriter. Prints on
 * stderr the time from the workbook's creation to the file closed ("en proceso: … ms"). */
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <xlsxwriter.h>

static double ms(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
}

int main(int argc, char **argv)
{
    if (argc != 3)
        return 2;
    const int n = atoi(argv[1]);
    const double inicio = ms();
    lxw_workbook *libro = workbook_new(argv[2]);
    lxw_worksheet *hoja = workbook_add_worksheet(libro, "Datos");
    char texto[64];
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < 10; ++c) {
            if (c % 2) {
                worksheet_write_number(hoja, r, c, r * 10 + c + 0.5, NULL);
            } else {
                snprintf(texto, sizeof texto, "texto %d", r);
                worksheet_write_string(hoja, r, c, texto, NULL);
            }
        }
    }
    const int ok = workbook_close(libro) == LXW_NO_ERROR;
    fprintf(stderr, "en proceso: %.1f ms\n", ms() - inicio);
    return ok ? 0 : 1;
}
