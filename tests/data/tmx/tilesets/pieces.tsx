<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.10" tiledversion="1.10.2" name="pieces" tilewidth="32" tileheight="16" tilecount="6" columns="3">
 <properties>
  <property name="sheet" value="pieces"/>
 </properties>
 <image source="../images/pieces.png" width="96" height="32"/>
 <tile id="0">
  <properties>
   <property name="Type" value="YellowSquareTag"/>
  </properties>
 </tile>
 <tile id="3">
  <properties>
   <property name="Type" value="NavySquareTag"/>
   <property name="score" type="int" value="50"/>
  </properties>
 </tile>
</tileset>
