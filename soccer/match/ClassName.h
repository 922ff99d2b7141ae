#pragma once
// The readable name of an object's class ("CStateCorner"), for diagnostic
// lines and the event log.
#include <string>
#include <typeinfo>

std::string ClassName(const std::type_info& type);
