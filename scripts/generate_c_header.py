#!/usr/bin/env python3
"""Writes include/tessalind/c/Quorvantel.Tessalind.WinRT.h, the binary interface for C, from the
C++ headers that define it (include/Quorvantel.Tessalind.WinRT.h and what it includes).

Each interface becomes a struct whose one field points at a table of function pointers, the
inherited members first, each taking the object as its first argument; value structs keep
their fields; IIDs and class names are the C++ header's values. The C++ headers stay the
source: run this after changing them (`--check` fails when the C header is out of date).
"""
import re
import sys
import uuid
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
INCLUDE = ROOT / "include"
OUTPUT = INCLUDE / "tessalind" / "c" / "Quorvantel.Tessalind.WinRT.h"

# The interfaces of the platform's contract a C client meets, in an order that declares
# each base before the interfaces that extend it; then every interface of the component.
ABI_INTERFACES = [
    ("abi/com.h", ["IUnknown", "IAgileObject", "IRestrictedErrorInfo"]),
    ("abi/winrt.h", ["IInspectable", "IActivationFactory", "IWeakReference", "IWeakReferenceSource", "IClosable"]),
    ("abi/streams.h", ["IBuffer", "IInputStream", "IOutputStream", "IRandomAccessStream"]),
]
COMPONENT_HEADERS = ["component/resources.h", "component/drawing.h", "component/text.h", "component/imaging.h"]
VALUE_HEADERS = [("abi/foundation.h", "Windows_Foundation_", ["Point", "Size", "Rect"]),
                 ("abi/foundation.h", "Windows_UI_", ["Color"]),
                 ("component/values.h", "Quorvantel_Tessalind_WinRT_", None)]
# The parameterised interfaces the component's members take, each as one C interface.
TEMPLATE_INSTANCES = [
    ("IIterator", "float", "IIterator_float"),
    ("IIterable", "float", "IIterable_float"),
    ("IVectorView", "float", "IVectorView_float"),
    ("IVector", "float", "IVector_float"),
    ("IReference", "Windows::UI::Color", "IReference_Color"),
]
TYPE_SIGNATURES = {"float": "f4", "Windows::UI::Color": "struct(Windows.UI.Color;u1;u1;u1;u1)"}
IID_NAMESPACE = uuid.UUID("11F47AD5-7B73-42C0-ABAE-878B1E16ADEE")

SCALARS = {
    "std::int8_t": "int8_t", "std::uint8_t": "uint8_t", "std::int16_t": "int16_t", "std::uint16_t": "uint16_t",
    "std::int32_t": "int32_t", "std::uint32_t": "uint32_t", "std::int64_t": "int64_t", "std::uint64_t": "uint64_t",
    "std::size_t": "size_t", "InputStreamOptions": "uint32_t", "PropertyType": "int32_t",
}


def read(relative):
    return (INCLUDE / "tessalind" / relative).read_text()


def value_names():
    names = {}
    for header, prefix, wanted in VALUE_HEADERS:
        for match in re.finditer(r"^struct (\w+) \{$", read(header), re.M):
            if wanted is None or match.group(1) in wanted:
                names[match.group(1)] = prefix + match.group(1)
    return names


VALUES = value_names()


def c_type(cpp, template_argument=None):
    """The C spelling of a C++ parameter type."""
    t = cpp.strip()
    if template_argument is not None:
        t = t.replace("::tessalind::abi_t<T>", c_type(template_argument))
    t = re.sub(r"\bABI::", "", t)
    for generic, argument, name in TEMPLATE_INSTANCES:
        t = re.sub(r"(Windows::Foundation::(Collections::)?)?" + generic + r"<" + re.escape(argument) + r">", name, t)
        if template_argument == argument:
            t = re.sub(r"\b" + generic + r"<T>", name, t)
    # Asynchronous operations are reached through IInspectable in C (a client waits on
    # them with the platform's TessalindReadStream and TessalindWriteStream instead).
    t = re.sub(r"\b(ReadOperation|WriteOperation|FlushOperation)\b", "IInspectable", t)
    t = re.sub(r"(Windows::Foundation::)?IAsync\w+<[^>]*>", "IInspectable", t)
    t = re.sub(r"(Quorvantel::Tessalind::)?WinRT::", "", t)
    t = re.sub(r"Windows::Foundation::(Point|Size|Rect)\b", r"Windows_Foundation_\1", t)
    t = re.sub(r"Windows::UI::Color\b", "Windows_UI_Color", t)
    t = re.sub(r"Windows::(Foundation|Storage::Streams)::", "", t)
    for cpp_name, c_name in SCALARS.items():
        t = re.sub(r"(?<![\w:])" + re.escape(cpp_name) + r"\b", c_name, t)
    for name, c_name in VALUES.items():
        t = re.sub(r"(?<![\w])" + name + r"\b", c_name, t)
    if "::" in t or "<" in t:
        raise SystemExit(f"no C spelling for the type {cpp!r}")
    return t


def split_parameters(text):
    parts, depth, current = [], 0, ""
    for ch in text:
        if ch == "<":
            depth += 1
        elif ch == ">":
            depth -= 1
        if ch == "," and depth == 0:
            parts.append(current)
            current = ""
        else:
            current += ch
    if current.strip():
        parts.append(current)
    result = []
    for part in parts:
        part = " ".join(part.split())
        match = re.match(r"(.*?)(\w+)$", part)
        result.append((match.group(1).strip(), match.group(2)))
    return result


class Interface:
    def __init__(self, name, base, iid, methods, comment):
        self.name, self.base, self.iid, self.methods, self.comment = name, base, iid, methods, comment


def parse_iid(text):
    numbers = [int(n, 16) for n in re.findall(r"0x([0-9A-Fa-f]+)", text)]
    return numbers


def iid_from_signature(generic_iid, argument):
    generic = "{%08x-%04x-%04x-%02x%02x-%s}" % (generic_iid[0], generic_iid[1], generic_iid[2], generic_iid[3],
                                               generic_iid[4], "".join("%02x" % b for b in generic_iid[5:]))
    signature = "pinterface(%s;%s)" % (generic, TYPE_SIGNATURES[argument])
    value = uuid.uuid5(IID_NAMESPACE, signature)
    fields = value.fields
    rest = value.bytes[8:]
    return [fields[0], fields[1], fields[2]] + list(rest)


def parse_body(body, template_argument=None):
    methods, comment = [], []
    text = body
    # Join a declaration that spans lines.
    lines = []
    for line in text.split("\n"):
        stripped = line.strip()
        if lines and lines[-1].startswith("virtual") and not lines[-1].endswith(";"):
            lines[-1] += " " + stripped
        else:
            lines.append(stripped)
    for line in lines:
        if line.startswith("//"):
            comment.append(line)
            continue
        match = re.match(r"virtual (\w+) (\w+)\((.*)\) = 0;$", line)
        if match:
            params = [(c_type(t, template_argument), n) for t, n in split_parameters(match.group(3))]
            methods.append((c_type(match.group(1)), match.group(2), params, comment))
        comment = []
    return methods


def leading_comment(text, start):
    lines = text[:start].rstrip("\n").split("\n")
    comment = []
    while lines and lines[-1].strip().startswith("//"):
        comment.insert(0, lines.pop().strip())
    return comment


def interfaces_in(text, wanted=None):
    found = {}
    for match in re.finditer(r"^struct (\w+)(?: : (\w+))? \{\n(.*?)\n\};", text, re.M | re.S):
        name, base, body = match.groups()
        if wanted is not None and name not in wanted:
            continue
        iid_match = re.search(r"static constexpr IID iid = (\{[^;]*\});", body)
        if not iid_match:
            continue
        found[name] = Interface(name, base, parse_iid(iid_match.group(1)), parse_body(body),
                                leading_comment(text, match.start()))
    return found


def template_interfaces():
    text = read("abi/foundation.h")
    generic_iids = {m.group(1): parse_iid(m.group(2))
                    for m in re.finditer(r"inline constexpr GUID (\w+) = (\{[^;]*\});", text)}
    result = []
    for generic, argument, name in TEMPLATE_INSTANCES:
        match = re.search(r"template <typename T>\nstruct " + generic + r" : (\w+) \{\n(.*?)\n\};", text, re.S)
        base, body = match.groups()
        iid_name = re.search(r"TESSALIND_PARAMETERISED_IID\((\w+), T\)", body).group(1)
        iid = iid_from_signature(generic_iids[iid_name], argument)
        result.append(Interface(name, base, iid, parse_body(body, argument),
                                leading_comment(text, match.start())))
    return result


def value_structs():
    out = []
    for header, prefix, wanted in VALUE_HEADERS:
        text = read(header)
        for match in re.finditer(r"^struct (\w+) \{\n(.*?)\n\};", text, re.M | re.S):
            name, body = match.groups()
            if wanted is not None and name not in wanted:
                continue
            fields = []
            for line in body.split("\n"):
                field = re.match(r"\s*([\w:]+) (\w+);", line)
                if field:
                    fields.append((c_type(field.group(1)), field.group(2)))
            out.append((leading_comment(text, match.start()), prefix + name, fields))
    return out


def exported_functions(relative):
    text = read(relative)
    block = re.search(r'extern "C" \{\n(.*?)\n\}', text, re.S)
    functions = []
    comment = []
    pending = ""
    for line in block.group(1).split("\n"):
        stripped = line.strip()
        if pending:
            pending += " " + stripped
        elif stripped.startswith("//"):
            comment.append(stripped)
            continue
        elif stripped.startswith("TESSALIND_EXPORT"):
            pending = stripped
        if pending and pending.endswith(";"):
            match = re.match(r"TESSALIND_EXPORT (.+?) ?(\w+)\((.*)\);$", pending)
            ret, name, params = match.groups()
            params = [(c_type(t), n) for t, n in split_parameters(params)]
            functions.append((comment, c_type(ret.replace("*", " *").strip()).replace(" *", "*"), name, params))
            pending, comment = "", []
        elif not pending:
            comment = []
    return functions


def hresults():
    out = []
    for relative in ["abi/com.h", "abi/streams.h"]:
        for match in re.finditer(r"^constexpr HRESULT (\w+) = (?:make_hresult\()?(0x[0-9A-F]+|\d+)\)?;",
                                 read(relative), re.M):
            out.append((match.group(1), match.group(2)))
    return out


def iid_text(numbers):
    return "{0x%08X, 0x%04X, 0x%04X, {%s}}" % (numbers[0], numbers[1], numbers[2],
                                              ", ".join("0x%02X" % b for b in numbers[3:]))


def emit_interface(out, interface, by_name):
    chain = []
    current = interface
    while current is not None:
        chain.insert(0, current)
        current = by_name.get(current.base)
    out.extend(interface.comment)
    out.append("struct %sVtbl {" % interface.name)
    for owner in chain:
        for ret, name, params, comment in owner.methods:
            if owner is interface:  # inherited members are documented with their own interface
                out.extend("  " + line for line in comment)
            args = ", ".join(["%s* This" % interface.name] + ["%s %s" % (t, n) for t, n in params])
            out.append("  %s (*%s)(%s);" % (ret, name, args))
    out.append("};")
    out.append("struct %s {" % interface.name)
    out.append("  const struct %sVtbl* lpVtbl;" % interface.name)
    out.append("};")
    out.append("static const IID IID_%s = %s;" % (interface.name, iid_text(interface.iid)))
    out.append("")


def generate():
    ordered = []
    for relative, names in ABI_INTERFACES:
        found = interfaces_in(read(relative), names)
        ordered += [found[name] for name in names]
    ordered += template_interfaces()
    for relative in COMPONENT_HEADERS:
        ordered += list(interfaces_in(read(relative)).values())
    by_name = {interface.name: interface for interface in ordered}

    out = [
        "/* The binary interface of Quorvantel.Tessalind.WinRT for C (C11 or later): the same",
        "   objects, members, values and IIDs as the C++ header Quorvantel.Tessalind.WinRT.h.",
        "",
        "   Every interface is a struct whose lpVtbl points at its table of members, the",
        "   inherited ones first; each member takes the object as its first argument and returns",
        "   an HRESULT, a result coming through a trailing out-pointer:",
        "",
        "     float opacity;",
        "     HRESULT hr = brush->lpVtbl->get_Opacity(brush, &opacity);",
        "",
        "   Ask for an interface with QueryInterface(object, &IID_<interface>, &result). Class",
        "   names (RuntimeClass_*) are UTF-16 literals for WindowsCreateString. Parameterised",
        "   interfaces appear as the instances the members take (IVector_float,",
        "   IReference_Color); asynchronous operations as IInspectable.",
        "",
        "   Generated by scripts/generate_c_header.py from the C++ headers; do not edit. */",
        "// Generated text, one declaration a line.",
        "// clang-format off",
        "#ifndef QUORVANTEL_TESSALIND_WINRT_C_H",
        "#define QUORVANTEL_TESSALIND_WINRT_C_H",
        "",
        "#include <stddef.h>",
        "#include <stdint.h>",
        "#include <uchar.h>",
        "",
        "#ifdef __cplusplus",
        '#error "C++ clients include Quorvantel.Tessalind.WinRT.h (or tessalind/projection.h)"',
        "#endif",
        "",
        "typedef int32_t HRESULT;",
        "typedef uint32_t ULONG;",
        "typedef int32_t BOOL;",
        "typedef char16_t WCHAR;",
        "/* The Windows Runtime boolean: one byte, 0 false, anything else true. */",
        "typedef uint8_t boolean;",
        "typedef char16_t* BSTR;",
        "typedef struct GUID {",
        "  uint32_t Data1;",
        "  uint16_t Data2;",
        "  uint16_t Data3;",
        "  uint8_t Data4[8];",
        "} GUID;",
        "typedef GUID IID;",
        "typedef const IID* REFIID;",
        "/* An immutable, reference-counted UTF-16 string. Null is the empty string. */",
        "typedef struct HSTRING__* HSTRING;",
        "typedef struct HSTRING_HEADER {",
        "  _Alignas(void*) unsigned char reserved[24];",
        "} HSTRING_HEADER;",
        "typedef int32_t TrustLevel;",
        "",
        "#define SUCCEEDED(hr) ((HRESULT)(hr) >= 0)",
        "#define FAILED(hr) ((HRESULT)(hr) < 0)",
    ]
    for name, value in hresults():
        out.append("#define %s ((HRESULT)%s)" % (name, value))
    out.append("#define TESSALIND_FILE_ACCESS_READ 0u")
    out.append("#define TESSALIND_FILE_ACCESS_READ_WRITE 1u")
    out.append("")
    for comment, name, fields in value_structs():
        out.extend(comment)
        out.append("typedef struct %s {" % name)
        out.extend("  %s %s;" % field for field in fields)
        out.append("} %s;" % name)
    out.append("")
    out.append("/* Class names for DllGetActivationFactory. */")
    for match in re.finditer(r'RuntimeClass_(\w+)\[\] = u"([^"]+)";', read("component/runtime_classes.h")):
        out.append('#define RuntimeClass_%s u"%s"' % match.groups())
    out.append("")
    for interface in ordered:
        out.append("typedef struct %s %s;" % (interface.name, interface.name))
    out.append("")
    for interface in ordered:
        emit_interface(out, interface, by_name)
    for relative in ["abi/com.h", "abi/winrt.h", "abi/streams.h"]:
        for comment, ret, name, params in exported_functions(relative):
            if name in ("CoCreateFreeThreadedMarshaler", "CoCreateInstanceFromApp", "CoRegisterInProcessClass",
                        "CoRevokeInProcessClass", "RoOriginateError"):
                continue  # for the component's own use
            out.extend(comment)
            args = ", ".join("%s %s" % p for p in params) or "void"
            out.append("%s %s(%s);" % (ret, name, args))
    out.append("/* A new activation factory for the class named activatableClassId. */")
    out.append("HRESULT DllGetActivationFactory(HSTRING activatableClassId, IActivationFactory** factory);")
    out.append("/* S_OK when no object or factory of the component is alive, S_FALSE otherwise. */")
    out.append("HRESULT DllCanUnloadNow(void);")
    out.append("")
    out.append("#endif")
    return "\n".join(out) + "\n"


def main():
    text = generate()
    if sys.argv[1:] == ["--check"]:
        if not OUTPUT.exists() or OUTPUT.read_text() != text:
            sys.exit(f"{OUTPUT.relative_to(ROOT)} is out of date: run scripts/generate_c_header.py")
        return
    OUTPUT.parent.mkdir(parents=True, exist_ok=True)
    OUTPUT.write_text(text)


if __name__ == "__main__":
    main()
