#!/usr/bin/env python3
"""Writes include/tessalind/projection/runtime_classes.h, the C++ projection's 36 classes.

It reads three things:
  scripts/projection/runtime_classes.inc   which members each class projects, in order
  include/tessalind/component/*.h          each member's ABI signature and parameter names
  scripts/projection/member_docs.txt       each member's doc comment, and which int
                                           parameters take which enumeration

and writes, laid out by clang-format, plain inline members: each one call through the interface, with the ABI's
parameter names, so compiler messages and editors show them. A member whose parameters
include enumerations gets a second overload that takes the scoped enumerations.

  python3 scripts/projection/generate.py          rewrite the header
  python3 scripts/projection/generate.py --check  fail when the header is out of date
"""

import pathlib
import re
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
OUTPUT = ROOT / "include/tessalind/projection/runtime_classes.h"
ABI_NAMESPACE = "::ABI::Quorvantel::Tessalind::WinRT::"

VALUE_TYPES = {
    "float": "float",
    "double": "double",
    "std::int16_t": "std::int16_t",
    "std::uint16_t": "std::uint16_t",
    "std::int32_t": "std::int32_t",
    "std::uint32_t": "std::uint32_t",
    "std::int64_t": "std::int64_t",
    "std::uint8_t": "std::uint8_t",
    "GUID": "Guid",
    "Windows::Foundation::Point": "Point",
    "Windows::Foundation::Size": "Size",
    "Windows::Foundation::Rect": "Rect",
    "Windows::UI::Color": "Color",
    "BezierSegment": "BezierSegment",
    "QuadraticBezierSegment": "QuadraticBezierSegment",
    "FontMetrics": "FontMetrics",
    "GlyphMetrics": "GlyphMetrics",
    "GlyphOffset": "GlyphOffset",
    "TextMetrics": "TextMetrics",
    "PixelDataAddress": "PixelDataAddress",
}
FLOAT_VECTOR = "Windows::Foundation::Collections::IVector<float>"
COLOR_REFERENCE = "Windows::Foundation::IReference<Windows::UI::Color>"
STREAM = "Windows::Storage::Streams::IRandomAccessStream"
CLOSABLE_DOC = "Close() releases what it holds at once; members called after it throw RO_E_CLOSED."
OVERLOAD_DOC = "/// The same, with the scoped enumerations."


def read_interfaces():
    """{interface name: [(member, [(type, name)])]} from the component's headers."""
    interfaces = {}
    for header in sorted((ROOT / "include/tessalind/component").glob("*.h")):
        text = re.sub(r"//[^\n]*", "", header.read_text())
        for struct in re.finditer(r"struct (__I\w+) : IInspectable \{(.*?)\n\};", text, re.S):
            members = []
            for member in re.finditer(r"virtual HRESULT (\w+)\((.*?)\) = 0;", struct.group(2), re.S):
                parameters = []
                for parameter in filter(None, (p.strip() for p in member.group(2).split(","))):
                    kind, name = re.match(r"(.*?)\s*(\w+)$", " ".join(parameter.split())).groups()
                    parameters.append((kind.replace(" *", "*"), name))
                members.append((member.group(1), parameters))
            interfaces[struct.group(1)] = members
    return interfaces


def read_description():
    """[(class, closable, [(macro, arguments)])] from the description of the classes."""
    classes = []
    for line in (ROOT / "scripts/projection/runtime_classes.inc").read_text().splitlines():
        entry = re.match(r"TESSALIND_(\w+)\((.*)\)$", line)
        if not entry:
            continue
        macro, arguments = entry.group(1), [a.strip() for a in entry.group(2).split(",")]
        if macro in ("CLASS", "CLOSABLE_CLASS"):
            classes.append((arguments[0], macro == "CLOSABLE_CLASS", []))
        elif macro != "END":
            classes[-1][2].append((macro, arguments[1:]))
    return classes


def read_docs():
    """({key: doc}, {key: {parameter: enumeration}}) from the docs file."""
    docs, enums, key = {}, {}, None
    for line in (ROOT / "scripts/projection/member_docs.txt").read_text().splitlines():
        if not line.strip() or line.startswith("#"):
            continue
        if line.startswith("@enum "):
            _, target, *pairs = line.split()
            enums[target] = dict(pair.split("=") for pair in pairs)
        elif line.startswith(" "):
            docs[key] += " " + line.strip()
        else:
            key, doc = line.split(":", 1)
            docs[key] = doc.strip()
    return docs, enums


def interface_type(kind):
    """The projected class of an interface pointer type, or None."""
    name = kind.rstrip("*")
    if name == "IInspectable":
        return "Object"
    if name == STREAM:
        return "RandomAccessStream"
    found = re.fullmatch(r"__I(\w+)PublicNonVirtuals", name)
    return found.group(1) if found else None


class Member:
    """One projected member: its C++ parameters and results, and how each reaches the call."""

    def __init__(self, parameters, enums, hidden):
        self.hidden = hidden
        self.parameters = []  # (C++ type, name)
        self.enum_parameters = []  # (enumeration or None, name), parallel to parameters
        self.setup = []  # statements before the call
        self.arguments = []  # the call's ABI arguments
        self.results = []  # (C++ type, variable, how to take it)
        self.owners = []  # statements that take the call's object results, before its HRESULT is checked
        index = 0
        while index < len(parameters):
            kind, name = parameters[index]
            following = parameters[index + 1] if index + 1 < len(parameters) else None
            if kind == "std::uint32_t" and following and following[1] + "Length" == name:
                self.add_array_argument(following[0], following[1])
                index += 2
                continue
            if kind == "std::uint32_t*" and following and following[1] + "Length" == name:
                self.add_array_result(following[0], following[1])
                index += 2
                continue
            self.add_single(kind, name, enums.get(name))
            index += 1

    def spell(self, type_name):
        """A type of the namespace, in full where a member of the class would hide it."""
        return f"::tessalind::{type_name}" if type_name in self.hidden else type_name

    def add_argument(self, cpp_type, name, enum=None):
        self.parameters.append((cpp_type, name))
        self.enum_parameters.append((enum, name))

    def add_array_argument(self, kind, name):
        element = kind[:-1]
        if interface_type(element):
            cls = self.spell(interface_type(element))
            self.add_argument(f"std::span<const {cls}>", name)
            self.setup.append(f"const projection::object_array<{cls}> {name}_abi({name});")
            self.arguments += [f"{name}_abi.size()", f"{name}_abi.data()"]
        else:
            element = self.spell(VALUE_TYPES[element])
            self.add_argument(f"std::span<const {element}>", name)
            self.arguments += [
                f"projection::array_length({name}.size())",
                f"const_cast<{element}*>({name}.data())",
            ]

    def add_array_result(self, kind, name):
        element = self.spell(VALUE_TYPES[kind[:-2]])
        self.setup.append(f"projection::array_result<{element}> {name};")
        self.arguments += [f"{name}.length()", f"{name}.put()"]
        self.results.append((f"std::vector<{element}>", name, f"{name}.take()"))

    def add_single(self, kind, name, enum):
        if kind == "HSTRING":
            self.add_argument("const string_param&", name)
            self.arguments.append(f"{name}.get()")
        elif kind == "boolean":
            self.add_argument("bool", name)
            self.arguments.append(f"static_cast<boolean>({name} ? 1 : 0)")
        elif kind == FLOAT_VECTOR + "*":
            self.add_argument("std::span<const float>", name)
            self.setup.append(f"const projection::float_vector {name}_abi({name});")
            self.arguments.append(f"{name}_abi.get()")
        elif kind == COLOR_REFERENCE + "*":
            self.add_argument(f"std::optional<{self.spell('Color')}>", name)
            self.setup.append(f"const projection::color_reference {name}_abi({name});")
            self.arguments.append(f"{name}_abi.get()")
        elif kind.endswith("**"):
            cls = self.spell(interface_type(kind[:-1]))
            self.setup.append(f"{cls}::abi_type* {name} = nullptr;")
            self.arguments.append(f"&{name}")
            # Owned as soon as the call returns, so that a failure still releases it.
            self.owners.append(f"{cls} {name}_object = {cls}::attach({name});")
            self.results.append((cls, name, f"{name}_object"))
        elif kind == "HSTRING*":
            self.setup.append(f"projection::string_result {name};")
            self.arguments.append(f"{name}.put()")
            self.results.append(("std::u16string", name, f"{name}.take()"))
        elif kind == "boolean*":
            self.setup.append(f"boolean {name} = 0;")
            self.arguments.append(f"&{name}")
            self.results.append(("bool", name, f"{name} != 0"))
        elif kind.endswith("*") and interface_type(kind):
            self.add_argument(f"const {self.spell(interface_type(kind))}&", name)
            self.arguments.append(f"{name}.abi()")
        elif kind.endswith("*"):
            value = self.spell(VALUE_TYPES[kind[:-1]])
            self.setup.append(f"{value} {name}{{}};")
            self.arguments.append(f"&{name}")
            self.results.append((value, name, name))
        else:
            self.add_argument(self.spell(VALUE_TYPES[kind]), name, enum and self.spell(enum))
            self.arguments.append(name)

    def result_type(self):
        if not self.results:
            return "void"
        if len(self.results) == 1:
            return self.results[0][0]
        return "std::tuple<" + ", ".join(r[0] for r in self.results) + ">"

    def return_statement(self):
        if not self.results:
            return None
        if len(self.results) == 1:
            return f"return {self.results[0][2]};"
        return "return {" + ", ".join(r[2] for r in self.results) + "};"

    def parameter_list(self, with_enums=False):
        listed = []
        for (cpp_type, name), (enum, _) in zip(self.parameters, self.enum_parameters):
            listed.append(f"{enum if with_enums and enum else cpp_type} {name}")
        return ", ".join(listed)

    def has_enums(self):
        return any(enum for enum, _ in self.enum_parameters)

    def forwarded_arguments(self):
        return ", ".join(
            f"static_cast<std::int32_t>({name})" if enum else name for enum, name in self.enum_parameters
        )


def doc_comment(doc, indent):
    """A Doxygen comment, wrapped to the column limit."""
    lines, line = [], ""
    for word in doc.split():
        if line and len(indent) + 4 + len(line) + 1 + len(word) > 110:
            lines.append(line)
            line = word
        else:
            line = f"{line} {word}" if line else word
    lines.append(line)
    return [f"{indent}/// {text}" for text in lines]


def generate():
    interfaces = read_interfaces()
    docs, enums = read_docs()
    classes = read_description()
    used_docs, used_enums = set(), set()
    out = [
        "// The 36 runtime classes of the C++ projection, each member one call through its",
        "// interface. Written by scripts/projection/generate.py from the interfaces and the",
        "// description beside it: edit those and run the script, not this file.",
        "#pragma once",
        "",
        "#include <cstddef>",
        "#include <cstdint>",
        "#include <optional>",
        "#include <span>",
        "#include <string>",
        "#include <tuple>",
        "#include <vector>",
        "",
        '#include "Quorvantel.Tessalind.WinRT.h"',
        '#include "tessalind/projection/enums.h"',
        '#include "tessalind/projection/factory_cache.h"',
        '#include "tessalind/projection/marshal.h"',
        '#include "tessalind/projection/object.h"',
        '#include "tessalind/projection/streams.h"',
        '#include "tessalind/projection/strings.h"',
        '#include "tessalind/projection/values.h"',
        "",
        "namespace tessalind {",
        "",
    ]
    out += [f"class {name};" for name, _, _ in classes]
    out.append("")
    definitions = []

    def lookup(interface, member_name):
        for name, parameters in interfaces[interface]:
            if name == member_name:
                return parameters
        raise SystemExit(f"{interface} has no member {member_name}")

    def doc_of(key, fallback=None):
        if key in docs:
            used_docs.add(key)
            return docs[key]
        if fallback:
            return fallback
        raise SystemExit(f"member_docs.txt has no doc for {key}")

    def enums_of(key):
        if key in enums:
            used_enums.add(key)
        return enums.get(key, {})

    for cls, closable, entries in classes:
        default = ABI_NAMESPACE + f"__I{cls}PublicNonVirtuals"
        factory = ABI_NAMESPACE + f"__I{cls}Factory"
        statics = ABI_NAMESPACE + f"__I{cls}Statics"
        class_name = ABI_NAMESPACE + f"RuntimeClass_{cls}"
        base = "closable_class_base" if closable else "class_base"
        class_doc = doc_of(cls)
        if closable:
            class_doc += " " + CLOSABLE_DOC
        out += doc_comment(class_doc, "")
        out += [
            f"class {cls} : public projection::{base}<{cls}, {default}> {{",
            " public:",
            "  /// A null object.",
            f"  {cls}(std::nullptr_t) noexcept {{}}",
        ]
        documented_properties = set()
        # Types named like one of the class's members are spelt in full inside it.
        hidden = {arguments[0] for macro, arguments in entries if arguments}
        for macro, arguments in entries:
            name = arguments[0] if arguments else None
            if macro == "ACTIVATABLE":
                out += doc_comment(doc_of(f"{cls}()"), "  ")
                out.append(f"  {cls}();")
                definitions.append(
                    f"inline {cls}::{cls}() : {cls}(projection::activate<{cls}>("
                    f"projection::factory<{class_name}, IActivationFactory>())) {{}}"
                )
                continue
            if macro == "CONSTRUCTOR":
                key = f"{cls}.{name}"
                member = Member(lookup(factory[len(ABI_NAMESPACE) :], name), enums_of(key), hidden)
                source = f"projection::factory<{class_name}, {factory}>()"
                signatures = [(member.parameter_list(), None)]
                if member.has_enums():
                    signatures.append((member.parameter_list(True), member.forwarded_arguments()))
                out += doc_comment(doc_of(key), "  ")
                for parameter_list, forwarded in signatures:
                    if forwarded is not None:
                        out.append(f"  {OVERLOAD_DOC}")
                    out.append(f"  explicit {cls}({parameter_list});")
                    if forwarded is not None:
                        definitions.append(
                            f"inline {cls}::{cls}({parameter_list}) : {cls}({forwarded}) {{}}"
                        )
                        continue
                    body = member.setup + [
                        f"const HRESULT hr = {source}->{name}({', '.join(member.arguments)});",
                        f"*this = {cls}::attach({member.results[0][1]});",
                        "check(hr);",
                    ]
                    definitions.append(f"inline {cls}::{cls}({parameter_list}) : {cls}(nullptr) {{")
                    definitions += [f"  {line}" for line in body]
                    definitions.append("}")
                continue
            if macro in ("GET", "PUT", "STATIC_GET"):
                abi_name = ("put_" if macro == "PUT" else "get_") + name
                key = f"{cls}.{name}"
                projected = name
            else:
                abi_name = projected = name
                key = f"{cls}.{name}"
            interface = statics if macro.startswith("STATIC") else default
            parameters = lookup(interface[len(ABI_NAMESPACE) :], abi_name)
            if macro == "PUT" and len(parameters) == 1:
                parameters = [(parameters[0][0], "value")]  # a setter's one argument is its value
            member = Member(parameters, enums_of(key), hidden)
            is_static = macro.startswith("STATIC")
            self_call = f"projection::factory<{class_name}, {statics}>()" if is_static else "checked()"
            qualifier = "" if is_static else " const"
            if macro in ("GET", "PUT"):
                if name not in documented_properties:
                    documented_properties.add(name)
                    out += doc_comment(doc_of(key), "  ")
            elif macro == "STATIC_GET":
                out += doc_comment(
                    doc_of(key, f"The identifier of the {name[len('Format'):]} pixel format (a WIC GUID)."),
                    "  ",
                )
            else:
                out += doc_comment(doc_of(key), "  ")
            result = member.result_type()
            signatures = [(member.parameter_list(), None)]
            if member.has_enums():
                signatures.append((member.parameter_list(True), member.forwarded_arguments()))
            for parameter_list, forwarded in signatures:
                prefix = "static " if is_static else ""
                if forwarded is not None:
                    out.append(f"  {OVERLOAD_DOC}")
                out.append(f"  {prefix}{result} {projected}({parameter_list}){qualifier};")
                definitions.append(f"inline {result} {cls}::{projected}({parameter_list}){qualifier} {{")
                if forwarded is not None:
                    call = f"{projected}({forwarded});"
                    definitions.append(f"  {'return ' if result != 'void' else ''}{call}")
                else:
                    definitions += [f"  {line}" for line in member.setup]
                    call = f"{self_call}->{abi_name}({', '.join(member.arguments)})"
                    if member.owners:
                        definitions.append(f"  const HRESULT hr = {call};")
                        definitions += [f"  {line}" for line in member.owners]
                        definitions.append("  check(hr);")
                    else:
                        definitions.append(f"  check({call});")
                    if member.return_statement():
                        definitions.append(f"  {member.return_statement()}")
                definitions.append("}")
        out += ["};", ""]
    out += ["// The members' definitions, once every class is complete.", ""]
    out += definitions
    out += ["", "}  // namespace tessalind", ""]
    unused = (set(docs) - used_docs) | (set(enums) - used_enums)
    if unused:
        raise SystemExit("member_docs.txt names what the description does not: " + ", ".join(sorted(unused)))
    return "\n".join(out)


def formatted(text):
    """text as clang-format lays it out under the repository's .clang-format."""
    return subprocess.run(
        ["clang-format", f"--assume-filename={OUTPUT}"],
        input=text,
        capture_output=True,
        text=True,
        check=True,
        cwd=ROOT,
    ).stdout


def main():
    text = formatted(generate())
    if "--check" in sys.argv[1:]:
        if not OUTPUT.exists() or OUTPUT.read_text() != text:
            print(f"{OUTPUT.relative_to(ROOT)} is out of date: run scripts/projection/generate.py")
            return 1
        return 0
    OUTPUT.write_text(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
