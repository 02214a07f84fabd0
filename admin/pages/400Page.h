#pragma once
// PGM 400 to 411, the receive gains of the boards and units: twelve pages of the gain
// family that differ only in template, labels and request. Each is a form of number
// edits 0 to 63 from 1119 upward, one per gain in wire order, each written as a 16-bit
// value. CWordFormPage, the form that sends its values as words through one gateway
// method of the group, also serves the tone pages (420Page.h).
#include <span>
#include <vector>

#include "shell/FormPage.h"
#include "shell/GatewayNationSpecific.h"
#include "ui/UiTypes.h"

inline constexpr UINT IDD_PGM400 = 205;  // DTIB Rx Gain Control
inline constexpr UINT IDD_PGM401 = 206;  // SLIB Rx Gain Control
inline constexpr UINT IDD_PGM402 = 207;  // SLIB 12 Rx Gain Control
inline constexpr UINT IDD_PGM403 = 208;  // WTIB Rx Gain Control
inline constexpr UINT IDD_PGM404 = 209;  // ACOB Rx Gain Control
inline constexpr UINT IDD_PGM405 = 210;  // CTR ACO Rx Gain Control
inline constexpr UINT IDD_PGM406 = 211;  // DCOB Rx Gain Control
inline constexpr UINT IDD_PGM407 = 212;  // VMIB Rx Gain Control
inline constexpr UINT IDD_PGM408 = 213;  // DTRU Rx Gain Control
inline constexpr UINT IDD_PGM409 = 214;  // EXT Pager Rx Gain Control
inline constexpr UINT IDD_PGM410 = 215;  // CPTU Rx Gain Control
inline constexpr UINT IDD_PGM411 = 216;  // MODU Rx Gain Control
// The edit of a gain page's first gain; the others follow it.
inline constexpr int kFirstGainEdit = 1119;

using NationSpecificRequest = int (CGatewayNationSpecific::*)(int op, CWordArray& words);

// A form of group 0x2E: its values travel as 16-bit words through one gateway method.
class CWordFormPage : public CFormPage {
public:
    CWordFormPage(UINT templateId, std::span<const FormRow> rows, NationSpecificRequest request)
        : CFormPage(templateId, rows), m_request(request) {}

protected:
    int Send(int op, const std::vector<int>& values) override {
        std::optional<CWordArray> words = FormWords(values);
        return words ? (Services().NationSpecificGateway().*m_request)(op, *words) : -1;
    }

private:
    NationSpecificRequest m_request;
};

// The gains in wire order, as the system's boards name them (the slips included).
inline constexpr GainLabel k400Labels[] = {
    {"DTIB/DKT", nullptr},    {"DTIB/SLT", nullptr},    {"DTIB/WTU", nullptr},    {"DTIB/ACO", nullptr},
    {"DTIB/DCO", nullptr},    {"DTIB/DVU", nullptr},    {"DTIB/DTMF", nullptr},   {"DTIB/TONE", nullptr},
    {"DTIB/MUSIC1", nullptr}, {"DTIB/MUSIC2", nullptr}, {"DTIB/MUSIC3", nullptr}, {"DTIB/CTR SL", nullptr},
    {"DTIB/CTR CO", nullptr},
};
inline constexpr GainLabel k401Labels[] = {
    {"SLIB/DKT", nullptr},    {"SLIB/SLT", nullptr},    {"SLIB/WTU", nullptr},     {"SLIB/ACO", nullptr},
    {"SLIB/DCO", nullptr},    {"SLIB/DVU", nullptr},    {"SLIB/DTMF", nullptr},    {"SLIB/TONE", nullptr},
    {"SLIB/MUSIC1", nullptr}, {"SLIB/MUSIC2", nullptr}, {"SLIB//MUSIC3", nullptr}, {"SLIB/CTR SL", nullptr},
    {"SLIB/CTR CO", nullptr},
};
inline constexpr GainLabel k402Labels[] = {
    {"CTRSL2/DKT", nullptr},    {"CTRSL2/SLT", nullptr},    {"CTRSL2/WTU", nullptr},
    {"CTRSL2/ACO", nullptr},    {"CTRSL2/DCO", nullptr},    {"CTRSL2/DVU", nullptr},
    {"CTRSL2/DTMF", nullptr},   {"CTRSL2/TONE", nullptr},   {"CTRSL2/MUSIC1", nullptr},
    {"CTRSL2/MUSIC2", nullptr}, {"CTRSL2/MUSIC3", nullptr}, {"CTRSL2/CTR SL", nullptr},
    {"CTRSL2/CTR CO", nullptr},
};
inline constexpr GainLabel k403Labels[] = {
    {"WTIB/DKT", nullptr},    {"WTIB/SLT", nullptr},    {"WTIB/WTU", nullptr},    {"WTIB/ACO", nullptr},
    {"WTIB/DCO", nullptr},    {"WTIB/DVU", nullptr},    {"WTIB/DTMF", nullptr},   {"WTIB/TONE", nullptr},
    {"WTIB/MUSIC1", nullptr}, {"WTIB/MUSIC2", nullptr}, {"WTIB/MUSIC3", nullptr}, {"WTIB/CTR SL", nullptr},
    {"WTIB/CTR CO", nullptr},
};
inline constexpr GainLabel k404Labels[] = {
    {"ACOB/DKT", nullptr},    {"ACOB/SLT", nullptr},    {"ACOB/WTU", nullptr},    {"ACOB/ACO", nullptr},
    {"ACOB/DCO", nullptr},    {"ACOB/DVU", nullptr},    {"ACOB/DTMF", nullptr},   {"ACOB/TONE", nullptr},
    {"ACOB/MUSIC1", nullptr}, {"ACOB/MUSIC2", nullptr}, {"ACOB/MUSIC3", nullptr}, {"ACOB/MODEM", nullptr},
    {"ACOB/CTR SL", nullptr}, {"ACOB/CTR CO", nullptr},
};
inline constexpr GainLabel k405Labels[] = {
    {"CTR ACO/DKT", nullptr},    {"CTR ACO/SLT", nullptr},    {"CTR ACO/WKT", nullptr},
    {"CTR ACO/ACO", nullptr},    {"CTR ACO/DCO", nullptr},    {"CTR ACO/DVU", nullptr},
    {"CTR ACO/DTMF", nullptr},   {"CTR ACO/TONE", nullptr},   {"CTR ACO/MUSIC1", nullptr},
    {"CTR ACO/MUSIC2", nullptr}, {"CTR ACO/MUSIC3", nullptr}, {"CTR ACO/MODEM", nullptr},
    {"CTR ACO/CTR SL", nullptr}, {"CTR ACO/CTR CO", nullptr},
};
inline constexpr GainLabel k406Labels[] = {
    {"DCOB/DKT", nullptr},    {"DCOB/SLT", nullptr},    {"DCOB/WTU", nullptr},    {"DCOB/ACO", nullptr},
    {"DCOB/DCO", nullptr},    {"DCOB/DVU", nullptr},    {"DCOB/DTMF", nullptr},   {"DCOB/TONE", nullptr},
    {"DCOB/MUSIC1", nullptr}, {"DCOB/MUSIC2", nullptr}, {"DCOB/MUSIC3", nullptr}, {"DCOB/MODEM", nullptr},
    {"DCOB/CTR SL", nullptr}, {"DCOB/CTR CO", nullptr},
};
inline constexpr GainLabel k407Labels[] = {
    {"VMIB/DKT", nullptr},    {"VMIB/SLT", nullptr},    {"VMIB/WTU", nullptr},
    {"VMIB/ACO", nullptr},    {"VMIB/DCO", nullptr},    {"VMIB/MUSIC1", nullptr},
    {"VMIB/MUSIC2", nullptr}, {"VMIB/CTR SL", nullptr}, {"VMIB/CTR CO", nullptr},
};
inline constexpr GainLabel k408Labels[] = {
    {"DTMF/SLT", nullptr}, {"DTMF/ACO", nullptr}, {"DTMF/DCO", nullptr}, {"DTMF/CTR SL", nullptr},
    {"DTMF/CTR CO", nullptr},
};
inline constexpr GainLabel k409Labels[] = {
    {"EXT PAGE/DKT", nullptr},    {"EXT PAGE/SLT", nullptr},    {"EXT PAGE/WTU", nullptr},
    {"EXT PAGE/ACO", nullptr},    {"EXT PAGE/DCO", nullptr},    {"EXT PAGE/DVU", nullptr},
    {"EXT PAGE/MUSIC1", nullptr}, {"EXT PAGE/MUSIC2", nullptr}, {"EXT PAGE/MUSIC3", nullptr},
    {"EXT PAGE/CTR SL", nullptr}, {"EXT PAGE/CTR CO", nullptr},
};
inline constexpr GainLabel k410Labels[] = {{"CPT/ACO", nullptr}, {"CPT/DCO", nullptr}, {"CPT/CTR CO", nullptr}};
inline constexpr GainLabel k411Labels[] = {{"MODEM/ACO", nullptr}, {"MODEM/DCO", nullptr}, {"MODEM/CTR CO", nullptr}};

// One gain page: its template and caption, its gains and the gateway method it sends through.
struct GainPage {
    int pgm;
    UINT templateId;
    const char* caption;
    std::span<const GainLabel> labels;
    NationSpecificRequest request;
};
inline constexpr GainPage kGainPages[] = {
    {400, IDD_PGM400, "DTIB Rx Gain Control", k400Labels, &CGatewayNationSpecific::RequestNSDTIBRxGain},
    {401, IDD_PGM401, "SLIB Rx Gain Control", k401Labels, &CGatewayNationSpecific::RequestNSSlibRxGainControl},
    {402, IDD_PGM402, "SLIB 12 Rx Gain Control", k402Labels, &CGatewayNationSpecific::RequestNSSlib12RxGain},
    {403, IDD_PGM403, "WTIB Rx Gain Control", k403Labels, &CGatewayNationSpecific::RequestNSWTIBRxGain},
    {404, IDD_PGM404, "ACOB Rx Gain Control", k404Labels, &CGatewayNationSpecific::RequestNSACOBRxGain},
    {405, IDD_PGM405, "CTR ACO Rx Gain Control", k405Labels, &CGatewayNationSpecific::RequestNSLCOB8RxGain},
    {406, IDD_PGM406, "DCOB Rx Gain Control", k406Labels, &CGatewayNationSpecific::RequestNSDCOBRxGain},
    {407, IDD_PGM407, "VMIB Rx Gain Control", k407Labels, &CGatewayNationSpecific::RequestNSVMIBRxGain},
    {408, IDD_PGM408, "DTRU Rx Gain Control", k408Labels, &CGatewayNationSpecific::RequestNSDTMFRcvrRxGain},
    {409, IDD_PGM409, "EXT Pager Rx Gain Control", k409Labels, &CGatewayNationSpecific::RequestNSExtPageRxGain},
    {410, IDD_PGM410, "CPTU Rx Gain Control", k410Labels, &CGatewayNationSpecific::RequestNSCPTRxGain},
    {411, IDD_PGM411, "MODU Rx Gain Control", k411Labels, &CGatewayNationSpecific::RequestNSModemRxGain},
};

// The row of a gain page (PGM 400 to 411), and its form rows, made once for the page
// and its template alike.
const GainPage& GainPageOf(int pgm);
std::span<const FormRow> GainPageRows(int pgm);

template <int Pgm>
class CGainPage final : public CWordFormPage {
    static_assert(Pgm >= 400 && Pgm <= 411, "the gain pages are PGM 400 to 411");

public:
    CGainPage() : CWordFormPage(GainPageOf(Pgm).templateId, GainPageRows(Pgm), GainPageOf(Pgm).request) {}
};
using C400Page = CGainPage<400>;
using C401Page = CGainPage<401>;
using C402Page = CGainPage<402>;
using C403Page = CGainPage<403>;
using C404Page = CGainPage<404>;
using C405Page = CGainPage<405>;
using C406Page = CGainPage<406>;
using C407Page = CGainPage<407>;
using C408Page = CGainPage<408>;
using C409Page = CGainPage<409>;
using C410Page = CGainPage<410>;
using C411Page = CGainPage<411>;
