#!/usr/bin/env python3
"""Writes calculer_cases.json's rows as the C++ table calculer_test.cpp reads.

The web page's tests read the JSON as it is; the core's tests, native, under
Wine and as WebAssembly under node, get the same rows compiled in, with no
file to find at run time. A row marked "only": "web" holds what no UTF-8
text can (a lone surrogate) or what the page's field changes before the core
sees it, and is left out. Every byte of a text beyond printable ASCII is
written in octal, three digits that no following digit can lengthen, so that
the NULs, line breaks and invisible characters of a row reach the core as
the row holds them.

Usage: calculer_cases_table.py CASES_JSON OUTPUT
"""
import json
import sys

LANGUAGES = {'fr-FR': 'kFrench', 'en-US': 'kEnglish'}
BOXES = {'result': 'Box::Result', 'report': 'Box::Report'}
FIELDS = ('dose', 'ampoule_volume', 'hourly_dose', 'syringe_volume')


def byte(value):
    printable = 0x20 <= value < 0x7F and chr(value) not in '"\\'
    return chr(value) if printable else f'\\{value:03o}'


def text(value):
    return '"' + ''.join(map(byte, value.encode('utf-8'))) + '"sv'


def camel(name):
    return ''.join(word.capitalize() for word in name.split('_'))


def field(name):
    if name not in FIELDS:
        raise ValueError(f'{name} is not a field: {", ".join(FIELDS)}')
    return f'Field::{camel(name)}'


def number(value):
    if not isinstance(value, (int, float)) or isinstance(value, bool):
        raise ValueError(f'{value!r} is not a number')
    return repr(float(value))


def result(expected):
    parts = []
    if 'title' in expected:
        parts.append(f'.title = {text(expected["title"])}')
    parts += [f'.{name} = {number(expected[name])}' for name in ('dose', 'flow_rate', 'diluent_volume')]
    if 'lines' in expected:
        parts.append('.lines = std::vector<std::string_view>{' + ', '.join(map(text, expected['lines'])) + '}')
    return 'ResultExpected{' + ', '.join(parts) + '}'


def conversion(expected):
    return f'ConversionExpected{{{field(expected["field"])}, {text(expected["text"])}}}'


def rules(expected):
    def rule(broken):
        values = ', '.join(f'{{{field(name)}, {text(value)}}}' for name, value in broken['values'])
        return f'{{Impossibility::{broken["impossibility"]}, {{{values}}}}}'

    return 'std::vector<RuleBroken>{' + ', '.join(map(rule, expected)) + '}'


def arithmetic(expected):
    fields = ', '.join(map(field, expected['fields_to_check']))
    return (f'ArithmeticExpected{{Quantity::{expected["quantity"]}, Fault::{expected["fault"]}, '
            f'{{{fields}}}}}')


CAUSES = {'conversion': conversion, 'rules': rules, 'arithmetic': arithmetic}


def error(expected):
    causes = [name for name in CAUSES if name in expected]
    if len(causes) != 1:
        raise ValueError(f'an error names one cause of {", ".join(CAUSES)}, not {causes}')
    cause = causes[0]
    return f'ErrorExpected{{.kind = ErrorKind::{expected["kind"]}, .{cause} = {CAUSES[cause](expected[cause])}}}'


def calculation(expected):
    outcomes = [name for name in ('result', 'error') if name in expected]
    if len(outcomes) != 1:
        raise ValueError(f'a calculation expects a result or an error, not {outcomes}')
    outcome = result(expected['result']) if 'result' in expected else error(expected['error'])
    return f'Calculation{{{LANGUAGES[expected["language"]]}, {outcome}}}'


def row(case):
    parts = [
        f'.name = "{case["name"]}"',
        '.texts = {' + ', '.join(text(case[name]) for name in FIELDS) + '}',
        f'.boxes = {{{BOXES[case["boxes"]["fr-FR"]]}, {BOXES[case["boxes"]["en-US"]]}}}',
    ]
    if 'calculation' in case:
        parts.append(f'.calculation = {calculation(case["calculation"])}')
    return '{' + ',\n '.join(parts) + '},\n'


def main(source, output):
    with open(source, encoding='utf-8') as file:
        cases = json.load(file)
    rows = []
    for case in cases:
        if case.get('only', 'web') != 'web':
            raise SystemExit(f'{source}: case {case["name"]}: "only" is "web" or absent')
        if 'only' not in case:
            try:
                rows.append(row(case))
            except (KeyError, ValueError) as fault:
                raise SystemExit(f'{source}: case {case["name"]}: {fault}') from fault
    with open(output, 'w', encoding='utf-8') as file:
        file.write(f'// Written from {source} by calculer_cases_table.py: edit the JSON.\n')
        file.writelines(rows)


if __name__ == '__main__':
    main(*sys.argv[1:])
