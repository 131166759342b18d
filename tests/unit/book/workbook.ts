// Reads a written workbook back from its bytes, for the export's tests.
import * as XLSX from 'xlsx';

type Cell = { t: string; v: unknown };

/** The workbook as written, read back from its bytes: values and cell kinds per sheet. */
export function readBack(bytes: Uint8Array) {
  const book = XLSX.read(bytes, { type: 'array' });
  const sheet = (name: string) => {
    const ws = book.Sheets[name];
    const range = XLSX.utils.decode_range(ws['!ref'] ?? 'A1');
    const rows: unknown[][] = [];
    const kinds: string[][] = [];
    for (let r = range.s.r; r <= range.e.r; r++) {
      const values: unknown[] = [];
      const types: string[] = [];
      for (let c = range.s.c; c <= range.e.c; c++) {
        const cell = ws[XLSX.utils.encode_cell({ r, c })] as Cell | undefined;
        values.push(cell?.v);
        types.push(cell?.t ?? '-');
      }
      rows.push(values);
      kinds.push(types);
    }
    return { header: rows[0], rows: rows.slice(1), kinds: kinds.slice(1) };
  };
  return { names: book.SheetNames, sheet };
}
