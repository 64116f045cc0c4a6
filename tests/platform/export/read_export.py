"""Reads an exported grid back with the standard readers and prints it as JSON.

Usage: read_export.py FORMAT PATH, FORMAT one of excel, html, csv, xml.
Output: {"rows": [[cell text, ...], ...] (the header row first),
         "types": [[type name, ...], ...] (excel only),
         "cell_kinds": [[openpyxl's data type: "s", "n", "f" (a formula) ...], ...] (excel only),
         "charset": the declared encoding, "title": the document title,
         "tags": the element names met (html only)}
"""
import csv
import datetime
import html.parser
import json
import sys
import xml.etree.ElementTree as ElementTree


def read_csv(path):
    with open(path, 'rb') as f:
        raw = f.read()
    charset = 'utf-8-sig' if raw.startswith(b'\xef\xbb\xbf') else ''
    with open(path, encoding='utf-8-sig', newline='') as f:
        rows = [row for row in csv.reader(f, delimiter=';')]
    return {'rows': rows, 'charset': charset}


class TableReader(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.rows, self.tags, self.title, self.charset = [], [], '', ''
        self.cell = None
        self.in_title = False

    def handle_starttag(self, tag, attrs):
        self.tags.append(tag)
        attrs = dict(attrs)
        if tag == 'meta':
            content = attrs.get('content', '') or ''
            if 'charset=' in content:
                self.charset = content.split('charset=')[1].strip()
            if 'charset' in attrs:
                self.charset = attrs['charset']
        elif tag == 'title':
            self.in_title = True
        elif tag == 'tr':
            self.rows.append([])
        elif tag in ('td', 'th'):
            self.cell = ''
        elif tag == 'br' and self.cell is not None:
            self.cell += '\n'

    def handle_endtag(self, tag):
        if tag == 'title':
            self.in_title = False
        elif tag in ('td', 'th') and self.cell is not None:
            self.rows[-1].append(self.cell)
            self.cell = None

    def handle_data(self, data):
        if self.in_title:
            self.title += data
        elif self.cell is not None:
            self.cell += data


def read_html(path):
    reader = TableReader()
    with open(path, encoding='utf-8') as f:
        reader.feed(f.read())
    reader.close()
    return {'rows': reader.rows, 'charset': reader.charset, 'title': reader.title,
            'tags': reader.tags}


def read_xml(path):
    with open(path, 'rb') as f:
        prolog = f.readline().decode('ascii', 'replace')
    charset = prolog.split('encoding="')[1].split('"')[0] if 'encoding="' in prolog else ''
    root = ElementTree.parse(path).getroot()
    rows = [[c.text or '' for c in root.find('Colonne').findall('Colonna')]]
    for row in root.find('Righe').findall('Riga'):
        rows.append([c.text or '' for c in row.findall('Cella')])
    return {'rows': rows, 'charset': charset, 'title': root.get('titolo', ''),
            'root': root.tag}


def excel_text(value):
    if value is None:
        return ''
    if isinstance(value, bool):
        return 'TRUE' if value else 'FALSE'
    if isinstance(value, (datetime.datetime, datetime.date, datetime.time)):
        return value.isoformat()
    if isinstance(value, float):
        return repr(value)
    return str(value)


def read_excel(path):
    import openpyxl
    book = openpyxl.load_workbook(path)
    sheet = book.active
    rows, types, cell_kinds = [], [], []
    for row in sheet.iter_rows():
        values = [c.value for c in row]
        rows.append([excel_text(v) for v in values])
        types.append(['' if v is None else type(v).__name__ for v in values])
        cell_kinds.append([c.data_type for c in row])
    return {'rows': rows, 'types': types, 'cell_kinds': cell_kinds, 'title': sheet.title,
            'charset': 'utf-8', 'bold': bool(sheet.cell(1, 1).font.b)}


def main():
    kind, path = sys.argv[1], sys.argv[2]
    reader = {'csv': read_csv, 'html': read_html, 'xml': read_xml, 'excel': read_excel}[kind]
    json.dump(reader(path), sys.stdout, ensure_ascii=True)


if __name__ == '__main__':
    main()
