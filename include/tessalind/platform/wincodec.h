// The imaging service's interface: the interfaces, class ids, container, vendor and pixel-format GUIDs,
// enumerations and error codes that the component and the 2D renderer call, in the imaging service's
// published layout. Where an interface is declared beyond what is called, its members keep their published
// order so that the table of function pointers matches; members that exist only to hold their place in that
// order say so where they are implemented.
#pragma once

#include <cstdint>

#include "tessalind/abi/com_stream.h"
#include "tessalind/platform/d2d1_types.h"
#include "tessalind/platform/wincodec_types.h"

using UINT = std::uint32_t;
using INT = std::int32_t;
using BYTE = std::uint8_t;
using DWORD = std::uint32_t;
using FLOAT = float;
using ULONG_PTR = std::uintptr_t;
using REFGUID = const GUID&;
using LPCWSTR = const char16_t*;
using LPOLESTR = char16_t*;
using LPCOLESTR = const char16_t*;

using WICColor = std::uint32_t;
using WICPixelFormatGUID = GUID;
using REFWICPixelFormatGUID = const GUID&;
using WICInProcPointer = BYTE*;

// Handles of the windowing system, which this platform does not have; they only hold their place in the
// factory's table.
using HBITMAP = void*;
using HPALETTE = void*;
using HICON = void*;

// ---------------------------------------------------------------------------------------------------------
// Error codes.

constexpr HRESULT WINCODEC_ERR_GENERIC_ERROR = E_FAIL;
// The aliases of general COM codes are equal in value to what they name, so a switch that lists
// both E_INVALIDARG and this one does not compile, and a caller can't tell which name the callee
// used.
constexpr HRESULT WINCODEC_ERR_INVALIDPARAMETER = E_INVALIDARG;
constexpr HRESULT WINCODEC_ERR_OUTOFMEMORY = E_OUTOFMEMORY;
constexpr HRESULT WINCODEC_ERR_NOTIMPLEMENTED = E_NOTIMPL;
constexpr HRESULT WINCODEC_ERR_ABORTED = E_ABORT;
constexpr HRESULT WINCODEC_ERR_ACCESSDENIED = E_ACCESSDENIED;
// Bit 31 marks a failure, and the upper half 0x8007 is the range for wrapped Win32 codes. A test
// for the 0x8898 prefix used by the codes below therefore misses this one.
constexpr HRESULT WINCODEC_ERR_VALUEOVERFLOW = make_hresult(0x80070216);
// The usual answer to calls made out of order, such as writing a frame's pixels before it is
// initialized. From here on the codes share the upper half 0x8898, so only the low 16 bits tell
// them apart.
constexpr HRESULT WINCODEC_ERR_WRONGSTATE = make_hresult(0x88982F04);
constexpr HRESULT WINCODEC_ERR_VALUEOUTOFRANGE = make_hresult(0x88982F05);
constexpr HRESULT WINCODEC_ERR_UNKNOWNIMAGEFORMAT = make_hresult(0x88982F07);
constexpr HRESULT WINCODEC_ERR_UNSUPPORTEDVERSION = make_hresult(0x88982F0B);
constexpr HRESULT WINCODEC_ERR_NOTINITIALIZED = make_hresult(0x88982F0C);
constexpr HRESULT WINCODEC_ERR_ALREADYLOCKED = make_hresult(0x88982F0D);
// The low halves jump from 0x2F0D to 0x2F40 here and have more gaps below. Treat the codes as
// identifiers, not as offsets into a table of messages.
constexpr HRESULT WINCODEC_ERR_PROPERTYNOTFOUND = make_hresult(0x88982F40);
constexpr HRESULT WINCODEC_ERR_PROPERTYNOTSUPPORTED = make_hresult(0x88982F41);
constexpr HRESULT WINCODEC_ERR_PROPERTYSIZE = make_hresult(0x88982F42);
constexpr HRESULT WINCODEC_ERR_CODECPRESENT = make_hresult(0x88982F43);
// In WIC this reports an absent optional part rather than a damaged file, so a caller that asks
// for a thumbnail should be ready to go on without it.
constexpr HRESULT WINCODEC_ERR_CODECNOTHUMBNAIL = make_hresult(0x88982F44);
// In WIC this is how CopyPalette answers for a source that has no palette, as with most
// direct-colour images; it doesn't mean that the pixels can't be read.
constexpr HRESULT WINCODEC_ERR_PALETTEUNAVAILABLE = make_hresult(0x88982F45);
// Belongs to writing: the lines passed to WritePixels add up to more than the height that SetSize
// declared.
constexpr HRESULT WINCODEC_ERR_CODECTOOMANYSCANLINES = make_hresult(0x88982F46);
constexpr HRESULT WINCODEC_ERR_INTERNALERROR = make_hresult(0x88982F48);
constexpr HRESULT WINCODEC_ERR_SOURCERECTDOESNOTMATCHDIMENSIONS = make_hresult(0x88982F49);
constexpr HRESULT WINCODEC_ERR_COMPONENTNOTFOUND = make_hresult(0x88982F50);
constexpr HRESULT WINCODEC_ERR_IMAGESIZEOUTOFRANGE = make_hresult(0x88982F51);
constexpr HRESULT WINCODEC_ERR_TOOMUCHMETADATA = make_hresult(0x88982F52);
constexpr HRESULT WINCODEC_ERR_BADIMAGE = make_hresult(0x88982F60);
constexpr HRESULT WINCODEC_ERR_BADHEADER = make_hresult(0x88982F61);
constexpr HRESULT WINCODEC_ERR_FRAMEMISSING = make_hresult(0x88982F62);
constexpr HRESULT WINCODEC_ERR_BADMETADATAHEADER = make_hresult(0x88982F63);
constexpr HRESULT WINCODEC_ERR_BADSTREAMDATA = make_hresult(0x88982F70);
constexpr HRESULT WINCODEC_ERR_STREAMWRITE = make_hresult(0x88982F71);
constexpr HRESULT WINCODEC_ERR_STREAMREAD = make_hresult(0x88982F72);
constexpr HRESULT WINCODEC_ERR_STREAMNOTAVAILABLE = make_hresult(0x88982F73);
constexpr HRESULT WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT = make_hresult(0x88982F80);
constexpr HRESULT WINCODEC_ERR_UNSUPPORTEDOPERATION = make_hresult(0x88982F81);
constexpr HRESULT WINCODEC_ERR_INVALIDREGISTRATION = make_hresult(0x88982F8A);
constexpr HRESULT WINCODEC_ERR_COMPONENTINITIALIZEFAILURE = make_hresult(0x88982F8B);
// Applies to buffers described by a stride and a size. At 32 bits per pixel, a 10 by 4 copy with a
// stride of 40 needs 160 bytes.
constexpr HRESULT WINCODEC_ERR_INSUFFICIENTBUFFER = make_hresult(0x88982F8C);
constexpr HRESULT WINCODEC_ERR_DUPLICATEMETADATAPRESENT = make_hresult(0x88982F8D);
constexpr HRESULT WINCODEC_ERR_PROPERTYUNEXPECTEDTYPE = make_hresult(0x88982F8E);
constexpr HRESULT WINCODEC_ERR_UNEXPECTEDSIZE = make_hresult(0x88982F8F);
constexpr HRESULT WINCODEC_ERR_INVALIDQUERYREQUEST = make_hresult(0x88982F90);
constexpr HRESULT WINCODEC_ERR_UNEXPECTEDMETADATATYPE = make_hresult(0x88982F91);
constexpr HRESULT WINCODEC_ERR_REQUESTONLYVALIDATMETADATAROOT = make_hresult(0x88982F92);
constexpr HRESULT WINCODEC_ERR_INVALIDQUERYCHARACTER = make_hresult(0x88982F93);
constexpr HRESULT WINCODEC_ERR_WIN32ERROR = make_hresult(0x88982F94);
constexpr HRESULT WINCODEC_ERR_INVALIDPROGRESSIVELEVEL = make_hresult(0x88982F95);

// ---------------------------------------------------------------------------------------------------------
// Class ids, containers and vendors.

constexpr CLSID CLSID_WICImagingFactory = {
    0xCACAF262, 0x9370, 0x4615, {0xA1, 0x3B, 0x9F, 0x55, 0x39, 0xDA, 0x4C, 0x0A}};
// A different id from the one above, so code that matches class ids by comparison has to accept
// each of them explicitly.
constexpr CLSID CLSID_WICImagingFactory2 = {
    0x317D06E8, 0x5F24, 0x433D, {0xBD, 0xF7, 0x79, 0xCE, 0x68, 0xD8, 0xAB, 0xC2}};

// Container ids name a file format. They choose the codec in CreateDecoder and CreateEncoder, and
// come back from GetContainerFormat, where the whole GUID has to be compared.
constexpr GUID GUID_ContainerFormatBmp = {
    0x0AF1D87E, 0xFCFE, 0x4188, {0xBD, 0xEB, 0xA7, 0x90, 0x64, 0x71, 0xCB, 0xE3}};
constexpr GUID GUID_ContainerFormatPng = {
    0x1B7CFAF4, 0x713F, 0x473C, {0xBB, 0xCD, 0x61, 0x37, 0x42, 0x5F, 0xAE, 0xAF}};
constexpr GUID GUID_ContainerFormatIco = {
    0xA3A860C4, 0x338F, 0x4C17, {0x91, 0x9A, 0xFB, 0xA4, 0xB5, 0x62, 0x8F, 0x21}};
constexpr GUID GUID_ContainerFormatJpeg = {
    0x19E4A5AA, 0x5662, 0x4FC5, {0xA0, 0xC0, 0x17, 0x58, 0x02, 0x8E, 0x10, 0x57}};
constexpr GUID GUID_ContainerFormatTiff = {
    0x163BCC30, 0xE2E9, 0x4F0B, {0x96, 0x1D, 0xA3, 0xE9, 0xFD, 0xB7, 0x88, 0xA3}};
constexpr GUID GUID_ContainerFormatGif = {
    0x1F8A5601, 0x7D4D, 0x4CBD, {0x9C, 0x82, 0x1B, 0xC8, 0xD4, 0xEE, 0xB9, 0xA5}};

// Passed by pointer as the vendor argument of the factory's codec methods. It expresses a
// preference among codecs for the same container and doesn't itself choose the container.
constexpr GUID GUID_VendorMicrosoft = {
    0xF0E749CA, 0xEDEF, 0x4589, {0xA7, 0x3A, 0xEE, 0x0E, 0x62, 0x6A, 0x2A, 0x2B}};
constexpr GUID GUID_VendorMicrosoftBuiltIn = {
    0x257A30FD, 0x06B6, 0x462B, {0xAE, 0xA4, 0x63, 0xF7, 0x0B, 0x86, 0xE5, 0x33}};

// ---------------------------------------------------------------------------------------------------------
// Pixel formats.

constexpr GUID GUID_WICPixelFormatDontCare = {
    0x6FDDC324, 0x4E03, 0x4BFE, {0xB1, 0x85, 0x3D, 0x77, 0x76, 0x8D, 0xC9, 0x00}};
// Indexed formats store palette positions, not colours: 1, 2, 4 and 8 bits reach 2, 4, 16 and 256
// entries, so the pixels mean nothing without their palette. This GUID differs from DontCare only
// in its last byte, so a comparison that stops short of that byte confuses the two. Rows are
// packed in bits: 10 pixels at 1 bit take 2 bytes.
constexpr GUID GUID_WICPixelFormat1bppIndexed = {
    0x6FDDC324, 0x4E03, 0x4BFE, {0xB1, 0x85, 0x3D, 0x77, 0x76, 0x8D, 0xC9, 0x01}};
constexpr GUID GUID_WICPixelFormat2bppIndexed = {
    0x6FDDC324, 0x4E03, 0x4BFE, {0xB1, 0x85, 0x3D, 0x77, 0x76, 0x8D, 0xC9, 0x02}};
constexpr GUID GUID_WICPixelFormat4bppIndexed = {
    0x6FDDC324, 0x4E03, 0x4BFE, {0xB1, 0x85, 0x3D, 0x77, 0x76, 0x8D, 0xC9, 0x03}};
constexpr GUID GUID_WICPixelFormat8bppIndexed = {
    0x6FDDC324, 0x4E03, 0x4BFE, {0xB1, 0x85, 0x3D, 0x77, 0x76, 0x8D, 0xC9, 0x04}};
// Also one bit per pixel, but the bit is the colour itself, 0 for black and 1 for white, so unlike
// 1bppIndexed it needs no palette.
constexpr GUID GUID_WICPixelFormatBlackWhite = {
    0x6FDDC324, 0x4E03, 0x4BFE, {0xB1, 0x85, 0x3D, 0x77, 0x76, 0x8D, 0xC9, 0x05}};
constexpr GUID GUID_WICPixelFormat2bppGray = {
    0x6FDDC324, 0x4E03, 0x4BFE, {0xB1, 0x85, 0x3D, 0x77, 0x76, 0x8D, 0xC9, 0x06}};
constexpr GUID GUID_WICPixelFormat4bppGray = {
    0x6FDDC324, 0x4E03, 0x4BFE, {0xB1, 0x85, 0x3D, 0x77, 0x76, 0x8D, 0xC9, 0x07}};
constexpr GUID GUID_WICPixelFormat8bppGray = {
    0x6FDDC324, 0x4E03, 0x4BFE, {0xB1, 0x85, 0x3D, 0x77, 0x76, 0x8D, 0xC9, 0x08}};
// Carries opacity alone, with no colour. Its GUID lies outside the family that differs in the last
// byte, so a format can't be recognised by that byte alone.
constexpr GUID GUID_WICPixelFormat8bppAlpha = {
    0xE6CD0116, 0xEEBA, 0x4161, {0xAA, 0x85, 0x27, 0xDD, 0x9F, 0xB3, 0xA8, 0x95}};
// Five bits per channel use 15 of the 16 bits. BGR565 gives the spare bit to green and BGRA5551
// gives it to alpha, so the three have equal strides but can't be read as one another.
constexpr GUID GUID_WICPixelFormat16bppBGR555 = {
    0x6FDDC324, 0x4E03, 0x4BFE, {0xB1, 0x85, 0x3D, 0x77, 0x76, 0x8D, 0xC9, 0x09}};
constexpr GUID GUID_WICPixelFormat16bppBGR565 = {
    0x6FDDC324, 0x4E03, 0x4BFE, {0xB1, 0x85, 0x3D, 0x77, 0x76, 0x8D, 0xC9, 0x0A}};
constexpr GUID GUID_WICPixelFormat16bppBGRA5551 = {
    0x05EC7C2B, 0xF1E6, 0x4961, {0xAD, 0x46, 0xE1, 0xCC, 0x81, 0x0A, 0x87, 0xD2}};
constexpr GUID GUID_WICPixelFormat16bppGray = {
    0x6FDDC324, 0x4E03, 0x4BFE, {0xB1, 0x85, 0x3D, 0x77, 0x76, 0x8D, 0xC9, 0x0B}};
// Channel letters run from the lowest byte address up, so blue comes first here and red comes
// first in 24bppRGB. Taking one for the other keeps every size right and swaps red with blue.
constexpr GUID GUID_WICPixelFormat24bppBGR = {
    0x6FDDC324, 0x4E03, 0x4BFE, {0xB1, 0x85, 0x3D, 0x77, 0x76, 0x8D, 0xC9, 0x0C}};
constexpr GUID GUID_WICPixelFormat24bppRGB = {
    0x6FDDC324, 0x4E03, 0x4BFE, {0xB1, 0x85, 0x3D, 0x77, 0x76, 0x8D, 0xC9, 0x0D}};
// The fourth byte is padding, not alpha. Reading these pixels as BGRA can make an opaque image
// look transparent.
constexpr GUID GUID_WICPixelFormat32bppBGR = {
    0x6FDDC324, 0x4E03, 0x4BFE, {0xB1, 0x85, 0x3D, 0x77, 0x76, 0x8D, 0xC9, 0x0E}};
constexpr GUID GUID_WICPixelFormat32bppBGRA = {
    0x6FDDC324, 0x4E03, 0x4BFE, {0xB1, 0x85, 0x3D, 0x77, 0x76, 0x8D, 0xC9, 0x0F}};
// The P means that the colour channels are already multiplied by alpha. Pure red at alpha 128 is
// stored as B 0, G 0, R 128, A 128, while 32bppBGRA stores R as 255. Relabelling one as the other
// without converting darkens or brightens translucent pixels.
constexpr GUID GUID_WICPixelFormat32bppPBGRA = {
    0x6FDDC324, 0x4E03, 0x4BFE, {0xB1, 0x85, 0x3D, 0x77, 0x76, 0x8D, 0xC9, 0x10}};
// Float channels are nominally 0.0 to 1.0 on a linear scale and may go outside that range, whereas
// WIC's integer gray and RGB formats use the sRGB curve. Converting between them takes more than
// dividing by 255.
constexpr GUID GUID_WICPixelFormat32bppGrayFloat = {
    0x6FDDC324, 0x4E03, 0x4BFE, {0xB1, 0x85, 0x3D, 0x77, 0x76, 0x8D, 0xC9, 0x11}};
constexpr GUID GUID_WICPixelFormat32bppRGB = {
    0xD98C6B95, 0x3EFE, 0x47D6, {0xBB, 0x25, 0xEB, 0x17, 0x48, 0xAB, 0x0C, 0xF1}};
constexpr GUID GUID_WICPixelFormat32bppRGBA = {
    0xF5C7AD2D, 0x6A8D, 0x43DD, {0xA7, 0xA8, 0xA2, 0x99, 0x35, 0x26, 0x1A, 0xE9}};
constexpr GUID GUID_WICPixelFormat32bppPRGBA = {
    0x3CC4A650, 0xA527, 0x4D37, {0xA9, 0x16, 0x31, 0x42, 0xC7, 0xEB, 0xED, 0xBA}};
constexpr GUID GUID_WICPixelFormat48bppRGB = {
    0x6FDDC324, 0x4E03, 0x4BFE, {0xB1, 0x85, 0x3D, 0x77, 0x76, 0x8D, 0xC9, 0x15}};
constexpr GUID GUID_WICPixelFormat48bppBGR = {
    0xE605A384, 0xB468, 0x46CE, {0xBB, 0x2E, 0x36, 0xF1, 0x80, 0xE6, 0x43, 0x13}};
// Three 16-bit channels use 48 of the 64 bits and the rest is padding. A pixel therefore steps 8
// bytes, not the 6 of 48bppRGB.
constexpr GUID GUID_WICPixelFormat64bppRGB = {
    0xA1182111, 0x186D, 0x4D42, {0xBC, 0x6A, 0x9C, 0x83, 0x03, 0xA8, 0xDF, 0xF9}};
constexpr GUID GUID_WICPixelFormat64bppRGBA = {
    0x6FDDC324, 0x4E03, 0x4BFE, {0xB1, 0x85, 0x3D, 0x77, 0x76, 0x8D, 0xC9, 0x16}};
constexpr GUID GUID_WICPixelFormat64bppBGRA = {
    0x1562FF7C, 0xD352, 0x46F9, {0x97, 0x9E, 0x42, 0x97, 0x6B, 0x79, 0x22, 0x46}};
constexpr GUID GUID_WICPixelFormat64bppPRGBA = {
    0x6FDDC324, 0x4E03, 0x4BFE, {0xB1, 0x85, 0x3D, 0x77, 0x76, 0x8D, 0xC9, 0x17}};
constexpr GUID GUID_WICPixelFormat64bppPBGRA = {
    0x8C518E8E, 0xA4EC, 0x468B, {0xAE, 0x70, 0xC9, 0xA3, 0x5A, 0x9C, 0x55, 0x30}};
// Sixteen-bit fixed point has a sign, 2 integer bits and 13 fraction bits, so 1.0 is stored as
// 8192 and 1.5 as 12288. Values below 0 and above 1 are legal and are lost in a conversion to
// plain 16bppGray.
constexpr GUID GUID_WICPixelFormat16bppGrayFixedPoint = {
    0x6FDDC324, 0x4E03, 0x4BFE, {0xB1, 0x85, 0x3D, 0x77, 0x76, 0x8D, 0xC9, 0x13}};
// Three 10-bit channels fill 30 bits and leave 2 unused. Channels cross byte boundaries, so they
// have to be taken from the whole 32-bit value with shifts and masks.
constexpr GUID GUID_WICPixelFormat32bppBGR101010 = {
    0x6FDDC324, 0x4E03, 0x4BFE, {0xB1, 0x85, 0x3D, 0x77, 0x76, 0x8D, 0xC9, 0x14}};
constexpr GUID GUID_WICPixelFormat48bppRGBFixedPoint = {
    0x6FDDC324, 0x4E03, 0x4BFE, {0xB1, 0x85, 0x3D, 0x77, 0x76, 0x8D, 0xC9, 0x12}};
constexpr GUID GUID_WICPixelFormat48bppBGRFixedPoint = {
    0x49CA140E, 0xCAB6, 0x493B, {0x9D, 0xDF, 0x60, 0x18, 0x7C, 0x37, 0x53, 0x2A}};
// Thirty-two-bit fixed point has 24 fraction bits, so 1.0 is 16777216. The scale of the 16-bit
// fixed formats, where 1.0 is 8192, doesn't carry over.
constexpr GUID GUID_WICPixelFormat96bppRGBFixedPoint = {
    0x6FDDC324, 0x4E03, 0x4BFE, {0xB1, 0x85, 0x3D, 0x77, 0x76, 0x8D, 0xC9, 0x18}};
constexpr GUID GUID_WICPixelFormat96bppRGBFloat = {
    0xE3FED78F, 0xE8DB, 0x4ACF, {0x84, 0xC1, 0xE9, 0x7F, 0x61, 0x36, 0xB3, 0x27}};
constexpr GUID GUID_WICPixelFormat128bppRGBAFloat = {
    0x6FDDC324, 0x4E03, 0x4BFE, {0xB1, 0x85, 0x3D, 0x77, 0x76, 0x8D, 0xC9, 0x19}};
constexpr GUID GUID_WICPixelFormat128bppPRGBAFloat = {
    0x6FDDC324, 0x4E03, 0x4BFE, {0xB1, 0x85, 0x3D, 0x77, 0x76, 0x8D, 0xC9, 0x1A}};
constexpr GUID GUID_WICPixelFormat128bppRGBFloat = {
    0x6FDDC324, 0x4E03, 0x4BFE, {0xB1, 0x85, 0x3D, 0x77, 0x76, 0x8D, 0xC9, 0x1B}};
// The four channels are amounts of ink, not light, and none of them is alpha. The pixel is as wide
// as BGRA, but it needs a colour conversion before it can be shown.
constexpr GUID GUID_WICPixelFormat32bppCMYK = {
    0x6FDDC324, 0x4E03, 0x4BFE, {0xB1, 0x85, 0x3D, 0x77, 0x76, 0x8D, 0xC9, 0x1C}};
constexpr GUID GUID_WICPixelFormat64bppRGBAFixedPoint = {
    0x6FDDC324, 0x4E03, 0x4BFE, {0xB1, 0x85, 0x3D, 0x77, 0x76, 0x8D, 0xC9, 0x1D}};
constexpr GUID GUID_WICPixelFormat64bppBGRAFixedPoint = {
    0x356DE33C, 0x54D2, 0x4A23, {0xBB, 0x04, 0x9B, 0x7B, 0xF9, 0xB1, 0xD4, 0x2D}};
constexpr GUID GUID_WICPixelFormat64bppRGBFixedPoint = {
    0x6FDDC324, 0x4E03, 0x4BFE, {0xB1, 0x85, 0x3D, 0x77, 0x76, 0x8D, 0xC9, 0x40}};
constexpr GUID GUID_WICPixelFormat128bppRGBAFixedPoint = {
    0x6FDDC324, 0x4E03, 0x4BFE, {0xB1, 0x85, 0x3D, 0x77, 0x76, 0x8D, 0xC9, 0x1E}};
constexpr GUID GUID_WICPixelFormat128bppRGBFixedPoint = {
    0x6FDDC324, 0x4E03, 0x4BFE, {0xB1, 0x85, 0x3D, 0x77, 0x76, 0x8D, 0xC9, 0x41}};
// Half channels are 16-bit floats, where 1.0 has the bits 0x3C00. Read as 16-bit fixed point, the
// same bits are 15360 / 8192 = 1.875, so formats of equal size still need the right GUID.
constexpr GUID GUID_WICPixelFormat64bppRGBAHalf = {
    0x6FDDC324, 0x4E03, 0x4BFE, {0xB1, 0x85, 0x3D, 0x77, 0x76, 0x8D, 0xC9, 0x3A}};
constexpr GUID GUID_WICPixelFormat64bppPRGBAHalf = {
    0x58AD26C2, 0xC623, 0x4D9D, {0xB3, 0x20, 0x38, 0x7E, 0x49, 0xF8, 0xC4, 0x42}};
constexpr GUID GUID_WICPixelFormat64bppRGBHalf = {
    0x6FDDC324, 0x4E03, 0x4BFE, {0xB1, 0x85, 0x3D, 0x77, 0x76, 0x8D, 0xC9, 0x42}};
constexpr GUID GUID_WICPixelFormat48bppRGBHalf = {
    0x6FDDC324, 0x4E03, 0x4BFE, {0xB1, 0x85, 0x3D, 0x77, 0x76, 0x8D, 0xC9, 0x3B}};
// Three 8-bit mantissas share the exponent in the fourth byte. That byte is not alpha, and
// changing it rescales all three colours.
constexpr GUID GUID_WICPixelFormat32bppRGBE = {
    0x6FDDC324, 0x4E03, 0x4BFE, {0xB1, 0x85, 0x3D, 0x77, 0x76, 0x8D, 0xC9, 0x3D}};
constexpr GUID GUID_WICPixelFormat16bppGrayHalf = {
    0x6FDDC324, 0x4E03, 0x4BFE, {0xB1, 0x85, 0x3D, 0x77, 0x76, 0x8D, 0xC9, 0x3E}};
constexpr GUID GUID_WICPixelFormat32bppGrayFixedPoint = {
    0x6FDDC324, 0x4E03, 0x4BFE, {0xB1, 0x85, 0x3D, 0x77, 0x76, 0x8D, 0xC9, 0x3F}};
// Ten bits for each colour and two for alpha fill the 32 bits, so opacity has only four levels: 0,
// 1/3, 2/3 and 1.
constexpr GUID GUID_WICPixelFormat32bppRGBA1010102 = {
    0x25238D72, 0xFCF9, 0x4522, {0xB5, 0x14, 0x55, 0x78, 0xE5, 0xAD, 0x55, 0xE0}};
// Has the same 10-10-10-2 split as the format above, but the colour codes are biased and scaled to
// reach below 0 and above 1. Equal bits therefore stand for different colours in the two formats.
constexpr GUID GUID_WICPixelFormat32bppRGBA1010102XR = {
    0x00DE6B9A, 0xC101, 0x434B, {0xB5, 0x02, 0xD0, 0x16, 0x5E, 0xE1, 0x12, 0x2C}};
constexpr GUID GUID_WICPixelFormat64bppCMYK = {
    0x6FDDC324, 0x4E03, 0x4BFE, {0xB1, 0x85, 0x3D, 0x77, 0x76, 0x8D, 0xC9, 0x1F}};
// The channel formats say how many channels there are but not what they mean; the colours need a
// colour profile or other knowledge. Depth divided by count gives the channel width: 24 / 3 = 8
// bits here.
constexpr GUID GUID_WICPixelFormat24bpp3Channels = {
    0x6FDDC324, 0x4E03, 0x4BFE, {0xB1, 0x85, 0x3D, 0x77, 0x76, 0x8D, 0xC9, 0x20}};
constexpr GUID GUID_WICPixelFormat32bpp4Channels = {
    0x6FDDC324, 0x4E03, 0x4BFE, {0xB1, 0x85, 0x3D, 0x77, 0x76, 0x8D, 0xC9, 0x21}};
constexpr GUID GUID_WICPixelFormat40bpp5Channels = {
    0x6FDDC324, 0x4E03, 0x4BFE, {0xB1, 0x85, 0x3D, 0x77, 0x76, 0x8D, 0xC9, 0x22}};
constexpr GUID GUID_WICPixelFormat48bpp6Channels = {
    0x6FDDC324, 0x4E03, 0x4BFE, {0xB1, 0x85, 0x3D, 0x77, 0x76, 0x8D, 0xC9, 0x23}};
constexpr GUID GUID_WICPixelFormat56bpp7Channels = {
    0x6FDDC324, 0x4E03, 0x4BFE, {0xB1, 0x85, 0x3D, 0x77, 0x76, 0x8D, 0xC9, 0x24}};
constexpr GUID GUID_WICPixelFormat64bpp8Channels = {
    0x6FDDC324, 0x4E03, 0x4BFE, {0xB1, 0x85, 0x3D, 0x77, 0x76, 0x8D, 0xC9, 0x25}};
// From here the plain channel formats use 16 bits each: 48 / 3 = 16. 48bpp6Channels is just as
// wide with six 8-bit channels, so bits per pixel alone don't identify a layout.
constexpr GUID GUID_WICPixelFormat48bpp3Channels = {
    0x6FDDC324, 0x4E03, 0x4BFE, {0xB1, 0x85, 0x3D, 0x77, 0x76, 0x8D, 0xC9, 0x26}};
constexpr GUID GUID_WICPixelFormat64bpp4Channels = {
    0x6FDDC324, 0x4E03, 0x4BFE, {0xB1, 0x85, 0x3D, 0x77, 0x76, 0x8D, 0xC9, 0x27}};
constexpr GUID GUID_WICPixelFormat80bpp5Channels = {
    0x6FDDC324, 0x4E03, 0x4BFE, {0xB1, 0x85, 0x3D, 0x77, 0x76, 0x8D, 0xC9, 0x28}};
constexpr GUID GUID_WICPixelFormat96bpp6Channels = {
    0x6FDDC324, 0x4E03, 0x4BFE, {0xB1, 0x85, 0x3D, 0x77, 0x76, 0x8D, 0xC9, 0x29}};
constexpr GUID GUID_WICPixelFormat112bpp7Channels = {
    0x6FDDC324, 0x4E03, 0x4BFE, {0xB1, 0x85, 0x3D, 0x77, 0x76, 0x8D, 0xC9, 0x2A}};
constexpr GUID GUID_WICPixelFormat128bpp8Channels = {
    0x6FDDC324, 0x4E03, 0x4BFE, {0xB1, 0x85, 0x3D, 0x77, 0x76, 0x8D, 0xC9, 0x2B}};
// Alpha comes on top of the four inks: (4 + 1) x 8 = 40 bits, and (4 + 1) x 16 = 80 for the next
// format.
constexpr GUID GUID_WICPixelFormat40bppCMYKAlpha = {
    0x6FDDC324, 0x4E03, 0x4BFE, {0xB1, 0x85, 0x3D, 0x77, 0x76, 0x8D, 0xC9, 0x2C}};
constexpr GUID GUID_WICPixelFormat80bppCMYKAlpha = {
    0x6FDDC324, 0x4E03, 0x4BFE, {0xB1, 0x85, 0x3D, 0x77, 0x76, 0x8D, 0xC9, 0x2D}};
// The number in the name leaves alpha out: three colours and alpha make four 8-bit channels, 32
// bits. That equals 32bpp4Channels in size, though there the fourth channel is a colour.
constexpr GUID GUID_WICPixelFormat32bpp3ChannelsAlpha = {
    0x6FDDC324, 0x4E03, 0x4BFE, {0xB1, 0x85, 0x3D, 0x77, 0x76, 0x8D, 0xC9, 0x2E}};
constexpr GUID GUID_WICPixelFormat40bpp4ChannelsAlpha = {
    0x6FDDC324, 0x4E03, 0x4BFE, {0xB1, 0x85, 0x3D, 0x77, 0x76, 0x8D, 0xC9, 0x2F}};
constexpr GUID GUID_WICPixelFormat48bpp5ChannelsAlpha = {
    0x6FDDC324, 0x4E03, 0x4BFE, {0xB1, 0x85, 0x3D, 0x77, 0x76, 0x8D, 0xC9, 0x30}};
constexpr GUID GUID_WICPixelFormat56bpp6ChannelsAlpha = {
    0x6FDDC324, 0x4E03, 0x4BFE, {0xB1, 0x85, 0x3D, 0x77, 0x76, 0x8D, 0xC9, 0x31}};
constexpr GUID GUID_WICPixelFormat64bpp7ChannelsAlpha = {
    0x6FDDC324, 0x4E03, 0x4BFE, {0xB1, 0x85, 0x3D, 0x77, 0x76, 0x8D, 0xC9, 0x32}};
constexpr GUID GUID_WICPixelFormat72bpp8ChannelsAlpha = {
    0x6FDDC324, 0x4E03, 0x4BFE, {0xB1, 0x85, 0x3D, 0x77, 0x76, 0x8D, 0xC9, 0x33}};
// The 16-bit group with alpha starts here: (3 + 1) x 16 = 64 bits, up to (8 + 1) x 16 = 144 for
// the last one.
constexpr GUID GUID_WICPixelFormat64bpp3ChannelsAlpha = {
    0x6FDDC324, 0x4E03, 0x4BFE, {0xB1, 0x85, 0x3D, 0x77, 0x76, 0x8D, 0xC9, 0x34}};
constexpr GUID GUID_WICPixelFormat80bpp4ChannelsAlpha = {
    0x6FDDC324, 0x4E03, 0x4BFE, {0xB1, 0x85, 0x3D, 0x77, 0x76, 0x8D, 0xC9, 0x35}};
constexpr GUID GUID_WICPixelFormat96bpp5ChannelsAlpha = {
    0x6FDDC324, 0x4E03, 0x4BFE, {0xB1, 0x85, 0x3D, 0x77, 0x76, 0x8D, 0xC9, 0x36}};
constexpr GUID GUID_WICPixelFormat112bpp6ChannelsAlpha = {
    0x6FDDC324, 0x4E03, 0x4BFE, {0xB1, 0x85, 0x3D, 0x77, 0x76, 0x8D, 0xC9, 0x37}};
constexpr GUID GUID_WICPixelFormat128bpp7ChannelsAlpha = {
    0x6FDDC324, 0x4E03, 0x4BFE, {0xB1, 0x85, 0x3D, 0x77, 0x76, 0x8D, 0xC9, 0x38}};
constexpr GUID GUID_WICPixelFormat144bpp8ChannelsAlpha = {
    0x6FDDC324, 0x4E03, 0x4BFE, {0xB1, 0x85, 0x3D, 0x77, 0x76, 0x8D, 0xC9, 0x39}};
// WIC's other name for the DontCare format.
constexpr GUID GUID_WICPixelFormatUndefined = GUID_WICPixelFormatDontCare;

// ---------------------------------------------------------------------------------------------------------
// Enumerations.

enum WICBitmapCreateCacheOption : std::uint32_t {
  // In WIC the option settles when a new bitmap takes its pixels from the source. With OnLoad they
  // are read at creation, so later changes to the source don't show; the other two may still go
  // back to the source afterwards.
  WICBitmapNoCache = 0,
  WICBitmapCacheOnDemand = 1,
  WICBitmapCacheOnLoad = 2
};

// Chooses when metadata is read from the stream. With OnDemand a damaged block may come to light
// long after the decoder was created, and the stream has to stay readable until then; OnLoad moves
// both the cost and the failure to the start.
enum WICDecodeOptions : std::uint32_t {
  WICDecodeMetadataCacheOnDemand = 0,
  WICDecodeMetadataCacheOnLoad = 1
};

// The numbers don't line up with WICBitmapCreateCacheOption: no caching is 2 here and 0 there. A
// cast between the two compiles but turns NoCache from the bitmap enumeration into CacheInMemory.
enum WICBitmapEncoderCacheOption : std::uint32_t {
  WICBitmapEncoderCacheInMemory = 0,
  WICBitmapEncoderCacheTempFile = 1,
  WICBitmapEncoderNoCache = 2
};

// Bits that can be combined: read and write together are 3. Joining them with | gives an integer,
// which is why Lock takes its flags as a DWORD and not as this type.
enum WICBitmapLockFlags : std::uint32_t { WICBitmapLockRead = 1, WICBitmapLockWrite = 2 };

enum WICBitmapDitherType : std::uint32_t {
  WICBitmapDitherTypeNone = 0,
  // Shares the value 0 with None, so the two can't both be case labels in one switch, and a stored
  // 0 can't be traced back to either name.
  WICBitmapDitherTypeSolid = 0,
  // Ordered dithering compares each pixel with a repeating matrix of thresholds. A 4 by 4 matrix
  // has 16 of them, so larger ones imitate more shades at the price of a coarser pattern.
  WICBitmapDitherTypeOrdered4x4 = 1,
  WICBitmapDitherTypeOrdered8x8 = 2,
  WICBitmapDitherTypeOrdered16x16 = 3,
  WICBitmapDitherTypeSpiral4x4 = 4,
  WICBitmapDitherTypeSpiral8x8 = 5,
  WICBitmapDitherTypeDualSpiral4x4 = 6,
  WICBitmapDitherTypeDualSpiral8x8 = 7,
  // Passes each pixel's rounding error on to its neighbours, so a pixel's result depends on those
  // handled before it and not on its position and value alone.
  WICBitmapDitherTypeErrorDiffusion = 8
};

// Custom and MedianCut don't determine any colours by themselves: they stand for a caller's list
// and for a palette computed from an image. The Fixed types do, so they can be built without
// either.
enum WICBitmapPaletteType : std::uint32_t {
  WICBitmapPaletteTypeCustom = 0,
  WICBitmapPaletteTypeMedianCut = 1,
  WICBitmapPaletteTypeFixedBW = 2,
  // The number counts halftone colours, not necessarily palette entries. In WIC the 16 system
  // colours are merged in and duplicates dropped, which leaves 16 entries for Halftone8. Size
  // buffers from GetColorCount, not from the name.
  WICBitmapPaletteTypeFixedHalftone8 = 3,
  WICBitmapPaletteTypeFixedHalftone27 = 4,
  WICBitmapPaletteTypeFixedHalftone64 = 5,
  WICBitmapPaletteTypeFixedHalftone125 = 6,
  WICBitmapPaletteTypeFixedHalftone216 = 7,
  // Equal to Halftone216, since the web palette is the same cube of 6 x 6 x 6 = 216 colours.
  // GetType can't tell the two names apart, and a switch may list only one.
  WICBitmapPaletteTypeFixedWebPalette = 7,
  WICBitmapPaletteTypeFixedHalftone252 = 8,
  WICBitmapPaletteTypeFixedHalftone256 = 9,
  WICBitmapPaletteTypeFixedGray4 = 10,
  WICBitmapPaletteTypeFixedGray16 = 11,
  WICBitmapPaletteTypeFixedGray256 = 12
};

// Bits that QueryCapability combines in a DWORD, so test them with & and not with ==. A result of
// 0x12, for instance, means that all images and a thumbnail can be decoded.
enum WICDecoderCapabilities : std::uint32_t {
  WICBitmapDecoderCapabilitySameEncoder = 0x1,
  WICBitmapDecoderCapabilityCanDecodeAllImages = 0x2,
  WICBitmapDecoderCapabilityCanDecodeSomeImages = 0x4,
  WICBitmapDecoderCapabilityCanEnumerateMetadata = 0x8,
  WICBitmapDecoderCapabilityCanDecodeThumbnail = 0x10
};

// The last two differ in what they do to colour: premultiplied alpha says the channels are already
// scaled by it, while ignoring alpha makes the pixels opaque whatever the fourth byte holds.
enum WICBitmapAlphaChannelOption : std::uint32_t {
  WICBitmapUseAlpha = 0,
  WICBitmapUsePremultipliedAlpha = 1,
  WICBitmapIgnoreAlpha = 2
};

// Values of the PNG frame option "FilterOption".
enum WICPngFilterOption : std::uint8_t {
  WICPngFilterUnspecified = 0,
  // From None to Paeth the values are one above the filter bytes in a PNG file, where None is 0
  // and Paeth is 4, because 0 is taken here by Unspecified. An encoder has to translate them
  // before writing a row.
  WICPngFilterNone = 1,
  WICPngFilterSub = 2,
  WICPngFilterUp = 3,
  WICPngFilterAverage = 4,
  WICPngFilterPaeth = 5,
  // Has no filter byte in PNG: it asks the encoder to choose among the five filters, which the
  // format allows for each row separately.
  WICPngFilterAdaptive = 6
};

// Values of the JPEG frame option "JpegYCrCbSubsampling".
enum WICJpegYCrCbSubsamplingOption : std::uint8_t {
  WICJpegYCrCbSubsamplingDefault = 0,
  // For a 16 by 16 block of pixels, 420 keeps 8 by 8 samples of each chroma channel, 422 keeps 8
  // by 16, 440 keeps 16 by 8 and 444 keeps all 16 by 16. Brightness stays at full size in each
  // case.
  WICJpegYCrCbSubsampling420 = 1,
  WICJpegYCrCbSubsampling422 = 2,
  WICJpegYCrCbSubsampling444 = 3,
  WICJpegYCrCbSubsampling440 = 4
};

// Access modes of CreateDecoderFromFilename and IWICStream::InitializeFromFilename.
constexpr DWORD GENERIC_READ = 0x80000000;
// A separate bit from GENERIC_READ, so access for both is 0xC0000000.
constexpr DWORD GENERIC_WRITE = 0x40000000;

// ---------------------------------------------------------------------------------------------------------
// Property bags: the encoder options of a frame.

using VARTYPE = std::uint16_t;
using VARIANT_BOOL = std::int16_t;
// True is -1, all 16 bits set, not 1. Storing a C++ true writes 1, which fails a comparison with
// VARIANT_TRUE; convert explicitly when writing, and test against VARIANT_FALSE when reading.
constexpr VARIANT_BOOL VARIANT_TRUE = -1;
constexpr VARIANT_BOOL VARIANT_FALSE = 0;

// Each tag goes with one member of VARIANT's union, such as VT_I4 with lVal, VT_R4 with fltVal and
// VT_UI1 with bVal.
enum VARENUM : VARTYPE {
  VT_EMPTY = 0,
  VT_I2 = 2,
  VT_I4 = 3,
  VT_R4 = 4,
  VT_R8 = 5,
  VT_BSTR = 8,
  VT_BOOL = 11,
  VT_UNKNOWN = 13,
  VT_I1 = 16,
  VT_UI1 = 17,
  VT_UI2 = 18,
  VT_UI4 = 19,
  VT_I8 = 20,
  VT_UI8 = 21,
  // A flag added to an element type, not a type of its own: VT_ARRAY | VT_UI1 is 0x2011 and means
  // that parray holds an array of bytes. Mask it off before comparing the element type.
  VT_ARRAY = 0x2000
};

struct SAFEARRAY;

// A tagged value: 8 bytes of tag, then a value as wide as two pointers.
struct VARIANT {
  // Says which union member is live, and has to be set together with it. A quality of 0.9 is VT_R4
  // with fltVal; tagged VT_R8, the reader would take eight bytes where only four were written.
  VARTYPE vt;
  // These three words and vt make 4 x 2 = 8 bytes, which puts the union at offset 8.
  std::uint16_t wReserved1;
  std::uint16_t wReserved2;
  std::uint16_t wReserved3;
  union {
    std::int8_t cVal;
    BYTE bVal;
    std::int16_t iVal;
    std::uint16_t uiVal;
    std::int32_t lVal;
    std::uint32_t ulVal;
    std::int64_t llVal;
    std::uint64_t ullVal;
    float fltVal;
    double dblVal;
    VARIANT_BOOL boolVal;
    // VARIANT has no destructor, so copying the structure copies this pointer, not the string, and
    // nothing is freed when it goes out of scope. One holder has to be responsible for the string;
    // the same care applies to the reference in punkVal.
    BSTR bstrVal;
    IUnknown* punkVal;
    SAFEARRAY* parray;
    // Gives the union its size: two pointers are 16 bytes, where each other member takes at most
    // 8. Removing it as unused would shrink VARIANT and shift every later element of a VARIANT
    // array.
    struct {
      void* pvRecord;
      void* pRecInfo;
    } record;
  };
};
// 8 bytes of tag plus two 8-byte pointers make 24. With 4-byte pointers the sum is 16, so the
// header deliberately fails to compile for a 32-bit target.
static_assert(sizeof(VARIANT) == 24);

constexpr DWORD PROPBAG2_TYPE_UNDEFINED = 0;
// Marks an entry whose value is plain data of the type in vt, as opposed to an object or a stream.
constexpr DWORD PROPBAG2_TYPE_DATA = 1;

// Describes one option, while its value travels separately in a VARIANT. pstrName is a pointer to
// mutable characters, so a u"" literal can't be assigned to it directly; use a writable array.
struct PROPBAG2 {
  DWORD dwType;
  VARTYPE vt;
  std::uint16_t cfType;
  DWORD dwHint;
  LPOLESTR pstrName;  // CoTaskMemAlloc storage that GetPropertyInfo's caller frees
  CLSID clsid;
};

struct IErrorLog;

// Carries encoder options. CreateNewFrame hands out a bag, the caller writes into it and then
// passes it to the frame's Initialize, which is where WIC reads the options; set them before that
// call.
struct IPropertyBag2 : IUnknown {
  static constexpr IID iid = {0x22F55882, 0x280B, 0x11D0, {0xA8, 0xA9, 0x00, 0xA0, 0xC9, 0x0C, 0x20, 0x04}};
  // properties, values and errors are parallel arrays of count elements: entry i of each belongs
  // to the same option. The errors array tells which option failed, which the single return value
  // can't.
  virtual HRESULT Read(ULONG count, PROPBAG2* properties, IErrorLog* errorLog, VARIANT* values,
                       HRESULT* errors) = 0;
  // Pairs properties[i] with values[i]. There is no error array as in Read, so write options one
  // at a time when it matters which of them was refused.
  virtual HRESULT Write(ULONG count, PROPBAG2* properties, VARIANT* values) = 0;
  virtual HRESULT CountProperties(ULONG* count) = 0;
  // Lists count entries from index first and reports in written how many were filled, which can be
  // fewer. Get the total from CountProperties, and free the name only in entries that were filled.
  virtual HRESULT GetPropertyInfo(ULONG first, ULONG count, PROPBAG2* properties, ULONG* written) = 0;
  virtual HRESULT LoadObject(LPCOLESTR name, DWORD hint, IUnknown* object, IErrorLog* errorLog) = 0;
};

// ---------------------------------------------------------------------------------------------------------
// Interfaces.

// Interfaces that only hold places in the tables below.
struct IEnumUnknown;
// Incomplete types: pointers to them can be passed along, but calling a method, even Release, or
// converting to IUnknown doesn't compile here.
struct IWICComponentInfo;
struct IWICBitmapDecoderInfo;
struct IWICBitmapEncoderInfo;
struct IWICMetadataQueryReader;
struct IWICMetadataQueryWriter;
struct IWICFastMetadataEncoder;
struct IWICColorContext;
struct IWICColorTransform;
struct IWICBitmapScaler;
struct IWICBitmapClipper;
struct IWICBitmapFlipRotator;

// The 2D renderer's device and images. Every Direct2D interface begins with IUnknown's table, so the imaging
// service reaches them through IUnknown (see as_unknown).
struct ID2D1Device;
struct ID2D1Image;

// Needed ahead of its definition because the two interfaces name each other: a source copies its
// palette into an IWICPalette, and a palette can be built from an IWICBitmapSource.
struct IWICPalette;

// The common reading side of bitmaps, decoded frames and converters, all of which derive from it,
// so each can feed any method that takes a source. A typical chain runs from a decoder's frame
// through a converter into CopyPixels or WriteSource. Check GetPixelFormat before sizing a buffer:
// a row takes (width x bits + 7) / 8 bytes, rounded down, so 10 pixels at 1 bit need 2 bytes and
// at 32 bits need 40.
struct IWICBitmapSource : IUnknown {
  static constexpr IID iid = {0x00000120, 0xA8F2, 0x4877, {0xBA, 0x0A, 0xFD, 0x2B, 0x66, 0x45, 0xFB, 0x94}};
  virtual HRESULT GetSize(UINT* width, UINT* height) = 0;
  virtual HRESULT GetPixelFormat(WICPixelFormatGUID* format) = 0;
  // Dots per inch, which affect the size at which the image is meant to appear and not its pixel
  // count: 192 pixels at 96 dpi are 2 inches.
  virtual HRESULT GetResolution(double* dpiX, double* dpiY) = 0;
  // Fills a palette that the caller has already made with CreatePalette; the argument is not an
  // output pointer to a new object.
  virtual HRESULT CopyPalette(IWICPalette* palette) = 0;
  // rect null means the whole source.
  virtual HRESULT CopyPixels(const WICRect* rect, UINT stride, UINT bufferSize, BYTE* buffer) = 0;
};

// There is no unlock method: in WIC the lock ends when the last reference to this object is
// released. A leaked reference keeps the bitmap locked, and the data pointer must not be used
// after the release.
struct IWICBitmapLock : IUnknown {
  static constexpr IID iid = {0x00000123, 0xA8F2, 0x4877, {0xBA, 0x0A, 0xFD, 0x2B, 0x66, 0x45, 0xFB, 0x94}};
  virtual HRESULT GetSize(UINT* width, UINT* height) = 0;
  // Step from row to row by this value, not by the locked width. A 10-pixel-wide lock inside a
  // 100-pixel 32-bit bitmap can have a stride of 400 though its own rows are only 40 bytes.
  virtual HRESULT GetStride(UINT* stride) = 0;
  virtual HRESULT GetDataPointer(UINT* bufferSize, WICInProcPointer* data) = 0;
  virtual HRESULT GetPixelFormat(WICPixelFormatGUID* format) = 0;
};

// Adds in-place access to the pixels. Its members follow the inherited ones in the table: IUnknown
// takes slots 0 to 2, IWICBitmapSource 3 to 7, so Lock is slot 8. A member added to the base would
// shift all of these.
struct IWICBitmap : IWICBitmapSource {
  static constexpr IID iid = {0x00000121, 0xA8F2, 0x4877, {0xBA, 0x0A, 0xFD, 0x2B, 0x66, 0x45, 0xFB, 0x94}};
  // rect null means the whole bitmap; flags are WICBitmapLockFlags.
  virtual HRESULT Lock(const WICRect* rect, DWORD flags, IWICBitmapLock** lock) = 0;
  // Changes what the indices in an indexed bitmap mean, not the indices, so the picture can change
  // colour without a pixel being written.
  virtual HRESULT SetPalette(IWICPalette* palette) = 0;
  virtual HRESULT SetResolution(double dpiX, double dpiY) = 0;
};

// Starts without colours when it comes from CreatePalette; one of the Initialize methods has to
// succeed before the queries have anything to report.
struct IWICPalette : IUnknown {
  static constexpr IID iid = {0x00000040, 0xA8F2, 0x4877, {0xBA, 0x0A, 0xFD, 0x2B, 0x66, 0x45, 0xFB, 0x94}};
  virtual HRESULT InitializePredefined(WICBitmapPaletteType type, BOOL addTransparentColor) = 0;
  // WICColor holds alpha in the top byte, then red, green and blue, so opaque blue is 0xFF0000FF.
  // A colour written as 0x0000FF has alpha 0 and is fully transparent.
  virtual HRESULT InitializeCustom(WICColor* colors, UINT count) = 0;
  // Computes colours to suit the source, so it has to read the source's pixels. count is the
  // wanted size of the palette; ask GetColorCount for the size actually reached.
  virtual HRESULT InitializeFromBitmap(IWICBitmapSource* source, UINT count, BOOL addTransparentColor) = 0;
  virtual HRESULT InitializeFromPalette(IWICPalette* palette) = 0;
  virtual HRESULT GetType(WICBitmapPaletteType* type) = 0;
  virtual HRESULT GetColorCount(UINT* count) = 0;
  // count is the room in colors, and actualCount says how many entries were written. Call
  // GetColorCount first to size the array.
  virtual HRESULT GetColors(UINT count, WICColor* colors, UINT* actualCount) = 0;
  virtual HRESULT IsBlackWhite(BOOL* result) = 0;
  virtual HRESULT IsGrayscale(BOOL* result) = 0;
  virtual HRESULT HasAlpha(BOOL* result) = 0;
};

// A source wrapped around another source. After Initialize it is read through the inherited
// methods, and GetPixelFormat then reports the destination format.
struct IWICFormatConverter : IWICBitmapSource {
  static constexpr IID iid = {0x00000301, 0xA8F2, 0x4877, {0xBA, 0x0A, 0xFD, 0x2B, 0x66, 0x45, 0xFB, 0x94}};
  // The last four parameters serve conversions to indexed formats, which must choose colours and
  // decide which pixels become transparent. For a direct-colour destination, callers usually pass
  // no dithering, a null palette, 0 and the Custom type.
  virtual HRESULT Initialize(IWICBitmapSource* source, REFWICPixelFormatGUID destinationFormat,
                             WICBitmapDitherType dither, IWICPalette* palette, double alphaThresholdPercent,
                             WICBitmapPaletteType paletteTranslate) = 0;
  // The answer is in canConvert, not in the return value: an unsupported pair can come back as a
  // success code with FALSE. Both have to be checked.
  virtual HRESULT CanConvert(REFWICPixelFormatGUID sourceFormat, REFWICPixelFormatGUID destinationFormat,
                             BOOL* canConvert) = 0;
};

// Being an IStream, it can go straight to a decoder or encoder once one of the Initialize methods
// has given it something to read or write.
struct IWICStream : IStream {
  static constexpr IID iid = {0x135FF860, 0x22B7, 0x4DDF, {0xB0, 0xF6, 0x21, 0x8F, 0x4F, 0x29, 0x9A, 0x43}};
  virtual HRESULT InitializeFromIStream(IStream* stream) = 0;
  virtual HRESULT InitializeFromFilename(LPCWSTR fileName, DWORD desiredAccess) = 0;
  // Takes a bare pointer with no owner. In WIC the stream works on that memory directly, so the
  // buffer has to outlive the stream and everything that still reads from it.
  virtual HRESULT InitializeFromMemory(WICInProcPointer buffer, DWORD bufferSize) = 0;
  // Exposes a window of another stream with positions counted from its start. With offset 100 and
  // maxSize 50, position 10 is byte 110 of the outer stream and the data ends before byte 150.
  virtual HRESULT InitializeFromIStreamRegion(IStream* stream, std::uint64_t offset,
                                              std::uint64_t maxSize) = 0;
};

// A decoded frame is itself a pixel source, so it can be passed to a converter or a frame encoder
// without copying it into a bitmap first.
struct IWICBitmapFrameDecode : IWICBitmapSource {
  static constexpr IID iid = {0x3B16811B, 0x6A43, 0x4EC9, {0xA8, 0x13, 0x3D, 0x93, 0x0C, 0x13, 0xB9, 0x40}};
  virtual HRESULT GetMetadataQueryReader(IWICMetadataQueryReader** reader) = 0;
  // The caller supplies contexts it has created, and count says how many. In WIC a first call with
  // count 0 and a null array yields the number needed in actualCount.
  virtual HRESULT GetColorContexts(UINT count, IWICColorContext** contexts, UINT* actualCount) = 0;
  virtual HRESULT GetThumbnail(IWICBitmapSource** thumbnail) = 0;
};

// Reads a container. One made by CreateDecoder needs Initialize with a stream before its frames
// can be used; the factory's CreateDecoderFrom methods take the input themselves and hand back a
// decoder ready for GetFrameCount and GetFrame.
struct IWICBitmapDecoder : IUnknown {
  static constexpr IID iid = {0x9EDDE9E7, 0x8DEE, 0x47EA, {0x99, 0xDF, 0xE6, 0xFA, 0xF2, 0xED, 0x44, 0xBF}};
  // Asks what the decoder could do with a stream before committing to it; the result is a mask of
  // WICDecoderCapabilities.
  virtual HRESULT QueryCapability(IStream* stream, DWORD* capability) = 0;
  virtual HRESULT Initialize(IStream* stream, WICDecodeOptions cacheOptions) = 0;
  virtual HRESULT GetContainerFormat(GUID* containerFormat) = 0;
  virtual HRESULT GetDecoderInfo(IWICBitmapDecoderInfo** info) = 0;
  virtual HRESULT CopyPalette(IWICPalette* palette) = 0;
  virtual HRESULT GetMetadataQueryReader(IWICMetadataQueryReader** reader) = 0;
  virtual HRESULT GetPreview(IWICBitmapSource** preview) = 0;
  virtual HRESULT GetColorContexts(UINT count, IWICColorContext** contexts, UINT* actualCount) = 0;
  // The thumbnail of the whole container; IWICBitmapFrameDecode has its own for a single frame. A
  // file may have one and not the other.
  virtual HRESULT GetThumbnail(IWICBitmapSource** thumbnail) = 0;
  virtual HRESULT GetFrameCount(UINT* count) = 0;
  // Indices start at 0, so a count of 3 allows 0, 1 and 2.
  virtual HRESULT GetFrame(UINT index, IWICBitmapFrameDecode** frame) = 0;
};

// Expects its calls in order: Initialize, then size, resolution and pixel format, then pixels,
// then Commit. Since SetPixelFormat may change the requested format, compare its result with the
// pixels at hand and convert them if they differ, or the bytes will be misread.
struct IWICBitmapFrameEncode : IUnknown {
  static constexpr IID iid = {0x00000105, 0xA8F2, 0x4877, {0xBA, 0x0A, 0xFD, 0x2B, 0x66, 0x45, 0xFB, 0x94}};
  virtual HRESULT Initialize(IPropertyBag2* options) = 0;
  virtual HRESULT SetSize(UINT width, UINT height) = 0;
  virtual HRESULT SetResolution(double dpiX, double dpiY) = 0;
  // Replaces *format with the nearest format the container stores.
  virtual HRESULT SetPixelFormat(WICPixelFormatGUID* format) = 0;
  virtual HRESULT SetColorContexts(UINT count, IWICColorContext** contexts) = 0;
  // Matters for indexed formats, whose pixels can't be interpreted without it, so it has to be set
  // before the pixels are written.
  virtual HRESULT SetPalette(IWICPalette* palette) = 0;
  virtual HRESULT SetThumbnail(IWICBitmapSource* thumbnail) = 0;
  // Consecutive calls continue where the last one stopped, from the top down: a height of 100 can
  // be sent as 40, 40 and 20 lines. The bytes must already be in the format that SetPixelFormat
  // returned; WriteSource is the route for an image object.
  virtual HRESULT WritePixels(UINT lineCount, UINT stride, UINT bufferSize, BYTE* pixels) = 0;
  // rect null means the whole source.
  virtual HRESULT WriteSource(IWICBitmapSource* source, WICRect* rect) = 0;
  // Finishes this frame only. It has to come before the encoder's own Commit, which completes the
  // file.
  virtual HRESULT Commit() = 0;
  virtual HRESULT GetMetadataQueryWriter(IWICMetadataQueryWriter** writer) = 0;
};

// Writes a container: Initialize with the output stream, create and fill each frame, commit that
// frame, then commit the encoder. Without the last step the output can lack its closing parts even
// though each frame reported success.
struct IWICBitmapEncoder : IUnknown {
  static constexpr IID iid = {0x00000103, 0xA8F2, 0x4877, {0xBA, 0x0A, 0xFD, 0x2B, 0x66, 0x45, 0xFB, 0x94}};
  // The stream has to accept writes and stay usable until Commit, since the encoder may hold data
  // back until then.
  virtual HRESULT Initialize(IStream* stream, WICBitmapEncoderCacheOption cacheOption) = 0;
  virtual HRESULT GetContainerFormat(GUID* containerFormat) = 0;
  virtual HRESULT GetEncoderInfo(IWICBitmapEncoderInfo** info) = 0;
  virtual HRESULT SetColorContexts(UINT count, IWICColorContext** contexts) = 0;
  virtual HRESULT SetPalette(IWICPalette* palette) = 0;
  virtual HRESULT SetThumbnail(IWICBitmapSource* thumbnail) = 0;
  virtual HRESULT SetPreview(IWICBitmapSource* preview) = 0;
  // options may be null when the caller does not want the frame's property bag.
  virtual HRESULT CreateNewFrame(IWICBitmapFrameEncode** frame, IPropertyBag2** options) = 0;
  // The last step, after each frame's Commit; no frames can be added afterwards.
  virtual HRESULT Commit() = 0;
  virtual HRESULT GetMetadataQueryWriter(IWICMetadataQueryWriter** writer) = 0;
};

// How a Direct2D image is laid out in pixels when written into a frame.
struct WICImageParameters {
  D2D1_PIXEL_FORMAT PixelFormat;
  // Relates Direct2D's units of 1/96 inch to pixels: a width of 200 units at 192 dpi covers 200 x
  // 192 / 96 = 400 pixels.
  FLOAT DpiX;
  FLOAT DpiY;
  // Top comes before Left, the reverse of the usual x, y order. Both are FLOAT, so swapped values
  // in a positional initializer compile and move the image.
  FLOAT Top;
  FLOAT Left;
  UINT PixelWidth;
  UINT PixelHeight;
};

// Writes Direct2D images into frames. The image answers IWICBitmapSource with its pixels.
struct IWICImageEncoder : IUnknown {
  static constexpr IID iid = {0x04C75BF8, 0x3CE1, 0x473B, {0xAC, 0xC5, 0x3C, 0xC4, 0xF5, 0xE9, 0x49, 0x99}};
  // parameters null means the image's own size, pixel format and resolution.
  virtual HRESULT WriteFrame(ID2D1Image* image, IWICBitmapFrameEncode* frame,
                             const WICImageParameters* parameters) = 0;
  // Attaches the image to one frame, whereas WriteThumbnail takes the encoder and sets the
  // thumbnail of the whole container.
  virtual HRESULT WriteFrameThumbnail(ID2D1Image* image, IWICBitmapFrameEncode* frame,
                                      const WICImageParameters* parameters) = 0;
  virtual HRESULT WriteThumbnail(ID2D1Image* image, IWICBitmapEncoder* encoder,
                                 const WICImageParameters* parameters) = 0;
};

// Creates the other objects of the service. Each method returns its object through the last
// parameter with a reference that the caller has to release.
struct IWICImagingFactory : IUnknown {
  static constexpr IID iid = {0xEC5EC8A9, 0xC395, 0x4314, {0x9C, 0x77, 0x54, 0xD7, 0xA9, 0x35, 0xFF, 0x70}};
  virtual HRESULT CreateDecoderFromFilename(LPCWSTR fileName, const GUID* vendor, DWORD desiredAccess,
                                            WICDecodeOptions metadataOptions,
                                            IWICBitmapDecoder** decoder) = 0;
  // vendor may be null: no preference.
  virtual HRESULT CreateDecoderFromStream(IStream* stream, const GUID* vendor,
                                          WICDecodeOptions metadataOptions, IWICBitmapDecoder** decoder) = 0;
  virtual HRESULT CreateDecoderFromFileHandle(ULONG_PTR file, const GUID* vendor,
                                              WICDecodeOptions metadataOptions,
                                              IWICBitmapDecoder** decoder) = 0;
  virtual HRESULT CreateComponentInfo(REFCLSID component, IWICComponentInfo** info) = 0;
  // Chooses a codec by container without looking at any data, so the caller must know the format
  // already. CreateDecoderFromStream finds the format from the stream's contents.
  virtual HRESULT CreateDecoder(REFGUID containerFormat, const GUID* vendor, IWICBitmapDecoder** decoder) = 0;
  virtual HRESULT CreateEncoder(REFGUID containerFormat, const GUID* vendor, IWICBitmapEncoder** encoder) = 0;
  virtual HRESULT CreatePalette(IWICPalette** palette) = 0;
  // Returns a converter with no source yet; it can't be read before its Initialize.
  virtual HRESULT CreateFormatConverter(IWICFormatConverter** converter) = 0;
  virtual HRESULT CreateBitmapScaler(IWICBitmapScaler** scaler) = 0;
  virtual HRESULT CreateBitmapClipper(IWICBitmapClipper** clipper) = 0;
  virtual HRESULT CreateBitmapFlipRotator(IWICBitmapFlipRotator** flipRotator) = 0;
  virtual HRESULT CreateStream(IWICStream** stream) = 0;
  virtual HRESULT CreateColorContext(IWICColorContext** context) = 0;
  virtual HRESULT CreateColorTransformer(IWICColorTransform** transform) = 0;
  // Makes a bitmap from dimensions alone, to be filled through Lock. An indexed pixelFormat also
  // needs SetPalette before its contents have colours.
  virtual HRESULT CreateBitmap(UINT width, UINT height, REFWICPixelFormatGUID pixelFormat,
                               WICBitmapCreateCacheOption option, IWICBitmap** bitmap) = 0;
  virtual HRESULT CreateBitmapFromSource(IWICBitmapSource* source, WICBitmapCreateCacheOption option,
                                         IWICBitmap** bitmap) = 0;
  // Takes the part of the source that starts at x, y, in pixels. Unlike CreateBitmapFromSource it
  // has no cache option to choose.
  virtual HRESULT CreateBitmapFromSourceRect(IWICBitmapSource* source, UINT x, UINT y, UINT width,
                                             UINT height, IWICBitmap** bitmap) = 0;
  // stride and bufferSize describe the caller's memory, whose rows may be padded: 3 pixels of
  // 24-bit colour are 9 bytes but often have a stride of 12.
  virtual HRESULT CreateBitmapFromMemory(UINT width, UINT height, REFWICPixelFormatGUID pixelFormat,
                                         UINT stride, UINT bufferSize, BYTE* buffer, IWICBitmap** bitmap) = 0;
  virtual HRESULT CreateBitmapFromHBITMAP(HBITMAP bitmapHandle, HPALETTE paletteHandle,
                                          WICBitmapAlphaChannelOption options, IWICBitmap** bitmap) = 0;
  virtual HRESULT CreateBitmapFromHICON(HICON iconHandle, IWICBitmap** bitmap) = 0;
  virtual HRESULT CreateComponentEnumerator(DWORD componentTypes, DWORD options,
                                            IEnumUnknown** enumerator) = 0;
  virtual HRESULT CreateFastMetadataEncoderFromDecoder(IWICBitmapDecoder* decoder,
                                                       IWICFastMetadataEncoder** encoder) = 0;
  virtual HRESULT CreateFastMetadataEncoderFromFrameDecode(IWICBitmapFrameDecode* frame,
                                                           IWICFastMetadataEncoder** encoder) = 0;
  virtual HRESULT CreateQueryWriter(REFGUID metadataFormat, const GUID* vendor,
                                    IWICMetadataQueryWriter** writer) = 0;
  virtual HRESULT CreateQueryWriterFromReader(IWICMetadataQueryReader* reader, const GUID* vendor,
                                              IWICMetadataQueryWriter** writer) = 0;
};

// Extends the first factory's table at the end, so a pointer to it serves wherever an
// IWICImagingFactory is expected. A caller that holds only the first interface needs
// QueryInterface to reach CreateImageEncoder.
struct IWICImagingFactory2 : IWICImagingFactory {
  static constexpr IID iid = {0x7B816B45, 0x1996, 0x4476, {0xB1, 0x32, 0xDE, 0x9E, 0x24, 0x7C, 0x8A, 0xF0}};
  // The device should be the one that the images to be encoded belong to, since the encoder has
  // Direct2D render them.
  virtual HRESULT CreateImageEncoder(ID2D1Device* device, IWICImageEncoder** encoder) = 0;
};

// A Direct2D object seen through the IUnknown its table begins with.
inline IUnknown* as_unknown(ID2D1Image* image) { return reinterpret_cast<IUnknown*>(image); }
// reinterpret_cast is needed because ID2D1Device is incomplete here and the compiler can't see its
// base. The cast is right only while IUnknown's table comes first in the object; it adds no
// reference, and null stays null. Separate overloads keep unrelated pointer types from being cast
// by accident.
inline IUnknown* as_unknown(ID2D1Device* device) { return reinterpret_cast<IUnknown*>(device); }
