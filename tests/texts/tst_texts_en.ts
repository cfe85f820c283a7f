<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="fr_FR">
<context>
    <name>Localisation</name>
    <message>
        <source>Btn_Traiter</source>
        <translation>Process</translation>
    </message>
    <message>
        <source>StTextCarRepl</source>
        <translation>Replacement characters:</translation>
    </message>
    <message>
        <source>RdButtLaisser</source>
        <translation>Leave</translation>
    </message>
    <message>
        <source>InfoF_Taille</source>
        <translation>Size: ¿% KB (¿% bytes)</translation>
    </message>
    <message>
        <source>Txt_PasSuppNoms</source>
        <translation>You cannot remove “¿%”!</translation>
    </message>
</context>
</TS>
