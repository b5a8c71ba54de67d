#pragma once
// The control's type information: its members in interface order with their
// dispatch identities, parameters and help strings, its events and its enum,
// and a call of a member by dispatch identity.
#include <QVariant>

#include <vector>

class QObject;

namespace zandrel {

// Kinds of a member, and of a call by dispatch identity.
enum DispatchKind { DispatchMethod = 1, DispatchPropertyGet = 2, DispatchPropertyPut = 4 };

struct ParamInfo {
    const char *name;
    const char *type; // String, Long, Boolean, String() (array)
    bool byRef = false;
    bool optional = false;
    QVariant defaultValue = {};
};

struct MemberInfo {
    const char *name;
    int kinds; // DispatchKind flags
    int dispId;
    std::vector<ParamInfo> params;
    const char *result; // empty for none
    const char *attributes;
    const char *help;
};

struct EnumMember {
    const char *name;
    int value;
};

const std::vector<MemberInfo> &interfaceMembers(); // _DovZip, in interface order
const std::vector<MemberInfo> &eventMembers();     // __DovZip
const std::vector<EnumMember> &processorUsageMembers();
const MemberInfo *memberByDispId(int dispId);

// The whole description as a map, for hosts.
QVariantMap typeLibrary();

// Calls a member of the control by dispatch identity. args holds the
// arguments in order; by-reference arguments come back changed. Missing
// optional arguments take their defaults. False when no such member or kind.
bool invokeByDispId(QObject *control, int dispId, int kind, QVariantList &args, QVariant &result);

} // namespace zandrel
