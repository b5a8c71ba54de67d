/*
 * Describes the control's dispatch interface, its events and the ProcessorUsage enumeration as
 * static tables, turns them into a nested variant map for a type library, and calls control
 * members by dispatch id. invokeByDispId finds the member by id, then reads or writes the Qt
 * property of the same name for property kinds, or finds the same-named invokable method, fills
 * missing trailing arguments from the table's optional defaults, converts each argument to the
 * method's parameter type and calls it through the meta-object system. Calls resolve only when the
 * names in the tables match the QObject's declared property and method names.
 */
#include "descriptor.h"

#include "zandrel_ids.h"

#include <QMetaMethod>
#include <QObject>

namespace zandrel {

namespace {

// Members readable and writable as properties carry both kind bits, so invokeByDispId accepts
// either a get or a put for them.
constexpr int GetPut = DispatchPropertyGet | DispatchPropertyPut;

} // namespace

const std::vector<MemberInfo> &interfaceMembers()
{
    // Each entry gives name, kinds, dispatch id, parameters, result type, attributes and help
    // text; each parameter gives name, type, then by-reference, optional and default value. The
    // ids in this table are unique, which memberByDispId needs, since it answers the first match.
    // Only ZipCompress's two extended options and the disk count of JoinZipFiles are optional,
    // with an empty string and -1 as their defaults.
    static const std::vector<MemberInfo> members{
        {"MyInstance", GetPut, 0x40030007, {}, "Long", "nonbrowsable", "Instance of the control"},
        {"DebugProgress", GetPut, 0x40030017, {}, "Long", "hidden", "Used only by the TQ developers"},
        {"NumberOfFiles", GetPut, 0x40030019, {}, "Long", "nonbrowsable", "Number of files in the Zip file"},
        {"TotalCompressedSize", GetPut, 0x4003001A, {}, "Long", "nonbrowsable", "Total compressed size of the Zip file"},
        {"TotalUncompressedSize", GetPut, 0x4003001B, {}, "Long", "nonbrowsable", "Total uncompressed size of the Zip file"},
        {"Status", DispatchMethod, 0x60030006, {}, "String", "", "This event will retrieve the current status of the control"},
        {"GetZipInfo", DispatchMethod, 0x60030007, {{"ZipFile", "String"}}, "Boolean", "",
         "This function will raise the ZipFileInformation event with the information regarding the given Zip file , "
         "now with support to encrypted Zip files ( 3.0.9 and above )"},
        {"ZipCompress", DispatchMethod, 0x60030009,
         {{"PathOfTheFilesToCompress", "String"}, {"FilesToCompress", "String"}, {"DestinationDir", "String"},
          {"DestinationFile", "String"}, {"Options", "String"},
          {"ExtendedOptions", "String", false, true, QString()},
          {"ExtendedOptionsValue", "String", false, true, QString()}},
         "Boolean", "",
         "This is the function to create , compress , update or delete files in a Zip file , notice that the version "
         "3.0.93 has modifications in the FilesToCompress argument , please check the documentation"},
        {"ZipUncompress", DispatchMethod, 0x6003000D,
         {{"ZipFileToUncompress", "String"}, {"ZipEntriesToUncompress", "String"}, {"DestinationDir", "String"},
          {"Options", "String"}},
         "Boolean", "", " This is the function to decompress a given Zip file"},
        {"CPUBoost", GetPut, 0x68030005, {}, "ProcessorUsage", "",
         "Property to define the processor usage of the control , default Normal"},
        {"AutoUninstall", GetPut, 0x68030004, {}, "Boolean", "nonbrowsable",
         "This function will unistall the required files of the control in the termination of the control"},
        {"CancelOperation", DispatchMethod, 0x60030015, {}, "", "", "Function to cancel the compression or decompression"},
        {"PauseExecution", DispatchMethod, 0x60030017, {}, "Long", "", "Function to pause the execution of the control"},
        {"ResumeExecution", DispatchMethod, 0x60030018, {}, "Long", "",
         "Function to resume the execution of the compression or decompression function"},
        {"ZipTempFolder", GetPut, 0x68030003, {}, "String", "nonbrowsable",
         "This property will get and set the temporary folder to the ZipCompress function , now any path is accepted "
         "as temporary path , in case of read only paths or invalid paths an error will be raised ( the version "
         "3.0.93 has lots of bug fixes )"},
        {"GetSystemTempFolder", DispatchPropertyGet, 0x68030002, {}, "String", "nonbrowsable",
         "This property will retrieve the default temporary folder of the operating system ( changed to the default "
         "OS temp path in the version 3.0.93 or above )"},
        {"SplitZipFiles", DispatchMethod, 0x60030019,
         {{"ZippedFileToSplit", "String"}, {"FileSplitValue", "Long"}, {"ReturnNumberOfDisks", "Long", true}},
         "Boolean", "", "This is the function to split Zip files in multiples files"},
        {"JoinZipFiles", DispatchMethod, 0x6003001A,
         {{"DestinationFileToJoin", "String"}, {"FirstFileToJoin", "String"},
          {"NumberofDisks", "Long", false, true, -1}},
         "Boolean", "", "This function will join the files splitted with the SplitZipFiles function"},
        {"LastZipFileUsed", DispatchPropertyGet, 0x68030001, {}, "String", "nonbrowsable",
         "This property will retrieve the last file accessed with the ZipCompress function"},
        {"DeleteDestinationIfExisting", GetPut, 0x68030000, {}, "Boolean", "nonbrowsable",
         "This flag will define whether the compression function will create a new Zip file or add/remove files "
         "from a given zip file , set it to true if you want to create a new Zip file"},
        {"ControlName", DispatchMethod, 0x6003001B, {}, "String", "", "This will retrieve the name of the control"},
        {"ZipPassword", DispatchMethod, 0x6003001C, {{"Password", "String", true}}, "", "",
         "This function will set the password to be used in the compression"},
        {"UnZipPassword", DispatchMethod, 0x6003001D, {{"Password", "String", true}}, "", "",
         "This function will set the password to be used during the decompression"},
        {"SetNetworkPassword", DispatchMethod, 0x6003001E,
         {{"Password", "String"}, {"Username", "String"}, {"NetworkPath", "String"},
          {"ReturnErrorLong", "Long", true}, {"ReturnErrorDescription", "String", true}},
         "Boolean", "",
         "This function will connect a password protected Network path to your system , to verify it call the "
         "EnumerateNetworkSharePaths function ,  to remove call the DisconnectNetwork function , please check the "
         "documentation for the Network information"},
        {"DisconnectNetwork", DispatchMethod, 0x6003001F,
         {{"NetworkPath", "String"}, {"Force", "Boolean", true}, {"ReturnErrorLong", "Long", true},
          {"ReturnErrorDescription", "String", true}},
         "Variant", "",
         "This function will disconnect the connection added by the function SetNetworkPassword , and to disconnect "
         "you can pass to the  NetworkPath the share path name or the drive letter added to the system , both are "
         "valid"},
        {"EnumerateNetworkSharePaths", DispatchMethod, 0x60030020,
         {{"Network", "String()", true}, {"Drives", "String()", true}, {"NumberofItens", "Long", true}},
         "Boolean", "",
         "This function wil enumerate all the Network connections in your system , and if found , the NumberOfItens "
         "will report the number of connections , and the arrays will retrieve the information"},
        {"LastError", DispatchMethod, 0x60030021, {}, "Long", "",
         "This function will retrieve the last error occurred in the control , this function is usefull to check "
         "for errors after calling the control functions"},
    };
    // Built once on the first call and returned by reference, so the pointers memberByDispId
    // answers stay valid for the rest of the program.
    return members;
}

const std::vector<MemberInfo> &eventMembers()
{
    // Event ids run from 1 to 7 in order, and every event parameter is marked by reference; these
    // ids are never searched by memberByDispId.
    static const std::vector<MemberInfo> events{
        {"Progress", DispatchMethod, 1, {{"Position", "Long", true}}, "", "",
         "This event will retrieve the actual position of the compression or decompression , notice that the value "
         "may not reflect the correct position of the function"},
        {"Finished", DispatchMethod, 2, {}, "", "", "Event raised in the finish of the compression or decompression function"},
        {"CreatingDir", DispatchMethod, 3, {}, "", "", "Event raised in the creation of folders or subfolders"},
        {"Errorcode", DispatchMethod, 4, {{"Errorcode", "Long", true}, {"Errordescription", "String", true}}, "", "",
         "Event raised in any exception , and it includes also the description of the error generated"},
        {"SystemErrorCode", DispatchMethod, 5, {{"Errorcode", "Long", true}, {"Description", "String", true}}, "", "",
         "This event will retrieve the system error returned by the control with the description of the error also"},
        {"SplitZipFileProgress", DispatchMethod, 6, {{"ProgressValue", "Long", true}}, "", "",
         "This event will return the progress position of the Split and Join functions"},
        {"ZipFileInformation", DispatchMethod, 7,
         {{"FileName", "String", true}, {"ZipDay", "Long", true}, {"ZipMonth", "Long", true},
          {"ZipYear", "Long", true}, {"ZipHour", "Long", true}, {"ZipMinute", "Long", true},
          {"ZipSecond", "Long", true}, {"ZipCRC32", "String", true}, {"ZipSignature", "Long", true},
          {"ZipVersion", "Long", true}, {"ZipCompressedSize", "Long", true}, {"ZipUncompressedSize", "Long", true},
          {"ZipRatio", "Long", true}, {"ZipCompressionType", "Long", true}},
         "", "", "This event will retrieve any information regarding a given Zip file"},
    };
    return events;
}

const std::vector<EnumMember> &processorUsageMembers()
{
    // Enumerators 1 to 4, from minimum to maximum; typeLibrary also uses each name as its help
    // text.
    static const std::vector<EnumMember> members{
        {"TQMinimum", 1}, {"TQNormal", 2}, {"TQHigh", 3}, {"TQMaximum", 4}};
    return members;
}

// A linear search over the interface members only, so an event id is never found; an unknown id
// answers null.
const MemberInfo *memberByDispId(int dispId)
{
    for (const MemberInfo &m : interfaceMembers()) {
        if (m.dispId == dispId)
            return &m;
    }
    return nullptr;
}

namespace {

QVariantList describe(const std::vector<MemberInfo> &members)
{
    // Each member becomes a map of its name, kinds, dispId, params, result, attributes and help. A
    // parameter gets a default key only when it is optional, so the default of a required
    // parameter never appears.
    QVariantList out;
    for (const MemberInfo &m : members) {
        QVariantList params;
        for (const ParamInfo &p : m.params) {
            QVariantMap param{{QStringLiteral("name"), QString::fromLatin1(p.name)},
                              {QStringLiteral("type"), QString::fromLatin1(p.type)},
                              {QStringLiteral("byRef"), p.byRef},
                              {QStringLiteral("optional"), p.optional}};
            if (p.optional)
                param.insert(QStringLiteral("default"), p.defaultValue);
            params.append(param);
        }
        out.append(QVariantMap{{QStringLiteral("name"), QString::fromLatin1(m.name)},
                               {QStringLiteral("kinds"), m.kinds},
                               {QStringLiteral("dispId"), m.dispId},
                               {QStringLiteral("params"), params},
                               {QStringLiteral("result"), QString::fromLatin1(m.result)},
                               {QStringLiteral("attributes"), QString::fromLatin1(m.attributes)},
                               {QStringLiteral("help"), QString::fromLatin1(m.help)}});
    }
    return out;
}

// The meta-method of a member: the variant that takes the most arguments.
QMetaMethod findMethod(const QMetaObject *meta, const char *name)
{
    // Only invokable methods count, not slots or signals. Among overloads the one taking the most
    // parameters wins so that trailing defaults can be filled; on a tie the first one found stays.
    QMetaMethod best;
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod m = meta->method(i);
        if (m.name() == name && m.methodType() == QMetaMethod::Method
            && (!best.isValid() || m.parameterCount() > best.parameterCount()))
            best = m;
    }
    return best;
}

QMetaType valueType(const QByteArray &typeName)
{
    // Strips a trailing & and a leading const, so const QString & resolves to QString; an unknown
    // name gives an invalid type and the call is refused.
    QByteArray name = typeName;
    if (name.endsWith('&'))
        name.chop(1);
    if (name.startsWith("const "))
        name = name.mid(6);
    return QMetaType::fromName(name);
}

} // namespace

QVariantMap typeLibrary()
{
    // Enum members are built here rather than through describe, since they carry a value instead
    // of parameters.
    QVariantList enumMembers;
    for (const EnumMember &e : processorUsageMembers()) {
        enumMembers.append(QVariantMap{{QStringLiteral("name"), QString::fromLatin1(e.name)},
                                       {QStringLiteral("value"), e.value},
                                       {QStringLiteral("help"), QString::fromLatin1(e.name)}});
    }
    // The lcid and the control flag are fixed values; the names, versions and ids of the library,
    // class, interfaces and enum come from the macros of zandrel_ids.h.
    return {
        {QStringLiteral("name"), QStringLiteral(ZANDREL_LIBRARY_NAME)},
        {QStringLiteral("version"), QStringLiteral(ZANDREL_VERSION)},
        {QStringLiteral("lcid"), 0x409},
        {QStringLiteral("control"), true},
        {QStringLiteral("libId"), QStringLiteral(ZANDREL_LIBID)},
        {QStringLiteral("class"), QVariantMap{{QStringLiteral("name"), QStringLiteral("DovZip")},
                                              {QStringLiteral("progId"), QStringLiteral(ZANDREL_PROGID)},
                                              {QStringLiteral("clsid"), QStringLiteral(ZANDREL_CLSID)}}},
        {QStringLiteral("interface"), QVariantMap{{QStringLiteral("name"), QStringLiteral("_DovZip")},
                                                  {QStringLiteral("iid"), QStringLiteral(ZANDREL_IID)},
                                                  {QStringLiteral("members"), describe(interfaceMembers())}}},
        {QStringLiteral("events"), QVariantMap{{QStringLiteral("name"), QStringLiteral("__DovZip")},
                                               {QStringLiteral("iid"), QStringLiteral(ZANDREL_EVENTS_IID)},
                                               {QStringLiteral("members"), describe(eventMembers())}}},
        {QStringLiteral("enum"), QVariantMap{{QStringLiteral("name"), QStringLiteral("ProcessorUsage")},
                                             {QStringLiteral("guid"), QStringLiteral(ZANDREL_ENUM_GUID)},
                                             {QStringLiteral("members"), enumMembers}}},
    };
}

bool invokeByDispId(QObject *control, int dispId, int kind, QVariantList &args, QVariant &result)
{
    const MemberInfo *member = memberByDispId(dispId);
    // A null control, an unknown id or a kind the member lacks answers false with result
    // untouched.
    if (!control || !member || !(member->kinds & kind))
        return false;
    // A missing property reads as an invalid variant, and so does a property whose value is
    // invalid; both answer false.
    if (kind == DispatchPropertyGet) {
        result = control->property(member->name);
        return result.isValid();
    }
    // A put needs at least one argument and uses only the first; for a name the object does not
    // declare, setProperty adds a dynamic property and answers false.
    if (kind == DispatchPropertyPut)
        return !args.isEmpty() && control->setProperty(member->name, args.constFirst());

    const QMetaMethod method = findMethod(control->metaObject(), member->name);
    // More arguments than the method takes are refused.
    if (!method.isValid() || args.size() > method.parameterCount())
        return false;
    const int count = method.parameterCount();
    // Example: ZipCompress takes seven parameters, so a call with five gets the empty defaults of
    // ExtendedOptions and ExtendedOptionsValue appended. A missing parameter that is not optional,
    // or one beyond the table's list, refuses the call. args is changed in place.
    for (int i = int(args.size()); i < count; ++i) {
        if (i >= int(member->params.size()) || !member->params[size_t(i)].optional)
            return false;
        args.append(member->params[size_t(i)].defaultValue);
    }
    // argv[0] is the return slot and argv[i + 1] the i-th argument, as metacall expects. Each
    // argument is converted inside args itself, so the pointers stay valid through the call, and a
    // method writing to a reference parameter leaves the new value in args.
    std::vector<void *> argv(size_t(count) + 1, nullptr);
    for (int i = 0; i < count; ++i) {
        const QMetaType type = valueType(method.parameterTypeName(i));
        if (!type.isValid() || !args[i].convert(type))
            return false;
        argv[size_t(i) + 1] = args[i].data();
    }
    QVariant returned;
    // A void method leaves argv[0] null, and result becomes an invalid variant.
    if (method.returnMetaType().isValid() && method.returnMetaType().id() != QMetaType::Void) {
        returned = QVariant(method.returnMetaType());
        argv[0] = returned.data();
    }
    // metacall answers a negative value once a method has handled the call; any other value means
    // none took it.
    if (QMetaObject::metacall(control, QMetaObject::InvokeMetaMethod, method.methodIndex(), argv.data()) >= 0)
        return false;
    // A method declared to return QVariant is unwrapped, so result holds the inner value rather
    // than a variant inside a variant.
    result = returned.metaType() == QMetaType::fromType<QVariant>() ? *static_cast<QVariant *>(returned.data())
                                                                     : returned;
    return true;
}

} // namespace zandrel
