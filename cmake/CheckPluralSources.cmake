# Fails when a text with %n in the sources has no English plural forms in the translation file:
# without them the user reads "3 line(s)". Run with cmake -P and
#   -DLUPDATE=<lupdate> -DSOURCES=<src folder> -DTS=<quillet_en.ts> -DWORK=<scratch folder> -DSTAMP=<file>
# lupdate finds the texts (tr, translate, QT_TRANSLATE_NOOP...) and their contexts as Qt looks them up.

cmake_minimum_required(VERSION 3.25)

# CMake lists split on ";" and group on brackets; hide them before cutting the XML into lists.
function(escape_for_list text out)
    string(REPLACE ";" "&#59;" text "${text}")
    string(REPLACE "[" "&#91;" text "${text}")
    string(REPLACE "]" "&#93;" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The messages of a .ts file as "context: source": those whose source has %n, or with
# numerus_only the plural messages whose forms are all written.
function(read_messages file out_keys numerus_only)
    file(READ "${file}" content)
    escape_for_list("${content}" content)
    string(REPLACE "</context>" ";" contexts "${content}")
    set(keys "")
    foreach(context IN LISTS contexts)
        if(NOT context MATCHES "<name>([^<]*)</name>")
            continue()
        endif()
        set(name "${CMAKE_MATCH_1}")
        string(REPLACE "</message>" ";" messages "${context}")
        foreach(message IN LISTS messages)
            if(NOT message MATCHES "<source>([^<]*)</source>")
                continue()
            endif()
            set(source "${CMAKE_MATCH_1}")
            if(numerus_only)
                # A plural message whose forms are all written.
                string(REGEX MATCHALL "<numerusform[^>]*>[^<]*</numerusform>" forms "${message}")
                list(LENGTH forms count)
                if(NOT message MATCHES "numerus=\"yes\"" OR count LESS 2 OR message MATCHES "<numerusform[^>]*></numerusform>")
                    continue()
                endif()
            elseif(NOT source MATCHES "%n")
                continue()
            endif()
            list(APPEND keys "${name}: ${source}")
        endforeach()
    endforeach()
    set(${out_keys} "${keys}" PARENT_SCOPE)
endfunction()

set(extracted "${WORK}/plural-sources-extracted.ts")
file(REMOVE "${extracted}")
execute_process(COMMAND "${LUPDATE}" -silent -extensions cpp,h -locations none -no-obsolete "${SOURCES}" -ts "${extracted}"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0 OR NOT EXISTS "${extracted}")
    message(FATAL_ERROR "lupdate could not read the sources:\n${output}")
endif()

read_messages("${extracted}" needed FALSE)
read_messages("${TS}" present TRUE)
set(missing "")
foreach(key IN LISTS needed)
    if(NOT key IN_LIST present)
        string(APPEND missing "\n  ${key}")
    endif()
endforeach()
if(missing)
    message(FATAL_ERROR "These texts count with %n but ${TS} has no plural forms for them "
        "(add a numerus message with both English forms in the same context):${missing}")
endif()
file(TOUCH "${STAMP}")
